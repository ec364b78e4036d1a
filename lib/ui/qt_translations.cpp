#include "qt_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace orlix {

QtTranslations::QtTranslations(QObject* parent)
    : QObject(parent)
{
}

QtTranslations::~QtTranslations() = default; // the translator takes itself off the application

QString QtTranslations::resourcePath(std::string_view language)
{
    return QStringLiteral(":/qt_translations/qt_%1.qm")
        .arg(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())));
}

void QtTranslations::setLanguage(std::string_view language)
{
    // Every settings change reports the language; a change of translator makes every widget
    // handle a language change, so only a new language is installed.
    if (language == _language)
        return;
    _language = language;
    if (_translator) {
        QCoreApplication::removeTranslator(_translator.get());
        _translator.reset();
    }
    const QString path = resourcePath(language);
    if (!QFile::exists(path))
        return; // English is Qt's own
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path) || !QCoreApplication::installTranslator(translator.get()))
        return;
    _translator = std::move(translator);
}

} // namespace orlix
