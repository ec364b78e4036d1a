#include "qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orlix {

namespace {

// Where the texts of language are compiled in.
QString resourcePath(std::string_view language)
{
    return QStringLiteral(":/qt_translations/qt_%1.qm")
        .arg(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())));
}

} // namespace

QtTranslations::QtTranslations(QObject* parent)
    : QObject(parent)
{
}

QtTranslations::~QtTranslations() = default; // the translator takes itself off the application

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
    // English, and a language without a file of its own, has none: Qt's own texts show.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(resourcePath(language)) || !QCoreApplication::installTranslator(translator.get()))
        return;
    _translator = std::move(translator);
}

} // namespace orlix
