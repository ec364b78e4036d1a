/*
 * Writes, reads and removes secrets in the system store through QtKeychain jobs under one service
 * name, and exports the entry the host calls to create the store. Each call builds a job with
 * makeJob, connects its finished signal to a lambda that turns the job's error into the callback's
 * arguments, and starts it.
 */
#include "host/plugins/secret_store.h"

#include "host/plugins/module_entries.h"

#include <qt6keychain/keychain.h>

#include <new>
#include <type_traits>

namespace orlix::host {

namespace {

template <class JobType> JobType* makeJob(const QString& key)
{
    auto* job = new JobType(QString::fromLatin1(KeychainSecretStore::service));
    // The job deletes itself after it finishes, so nothing here keeps or frees it.
    job->setAutoDelete(true);
    // A secret that cannot go to the protected store is not written at all.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// The message for a failed job. QtKeychain's text names the cause, never the secret.
QString failure(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return QStringLiteral("The system's secret store refused access: %1").arg(job.errorString());
    case QKeychain::CouldNotDeleteEntry:
        return QStringLiteral("The secret could not be removed from the system's secret store: %1")
            .arg(job.errorString());
    default: return QStringLiteral("The system's secret store is not available: %1").arg(job.errorString());
    }
}

} // namespace

void KeychainSecretStore::write(const QString& key, const QByteArray& secret, platform::Done done)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setBinaryData(secret);
    // With this store as the context, the connection is dropped if the store is destroyed first,
    // and done is then never called.
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError ? QString() : failure(*finished));
    });
    job->start();
}

void KeychainSecretStore::read(const QString& key, Read done)
{
    auto* job = makeJob<QKeychain::ReadPasswordJob>(key);
    connect(job, &QKeychain::Job::finished, this, [job, done = std::move(done)](QKeychain::Job*) {
        switch (job->error()) {
        case QKeychain::NoError: done(job->binaryData(), {}); break;
        // A missing entry is not a failure: no value and an empty text, so callers can tell "not
        // stored" from an error.
        case QKeychain::EntryNotFound: done(std::nullopt, {}); break;
        default: done(std::nullopt, failure(*job));
        }
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, platform::Done done)
{
    auto* job = makeJob<QKeychain::DeletePasswordJob>(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* finished) {
        // Removing a key that is not there counts as success, so removing the same key twice
        // reports success both times.
        const bool gone = finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound;
        done(gone ? QString() : failure(*finished));
    });
    job->start();
}

} // namespace orlix::host

extern "C" Q_DECL_EXPORT orlix::platform::SecretStore* orlix_secrets_plugin_create()
{
    // If allocation fails, the result is null, which ModulePlugin reports as a module that could
    // not create its plug-in.
    return new (std::nothrow) orlix::host::KeychainSecretStore();
}

// Keeps the exported function's type identical to the pointer type the host casts the resolved
// entry to.
static_assert(std::is_same_v<decltype(&orlix_secrets_plugin_create), OrlixSecretsPluginCreate>);
