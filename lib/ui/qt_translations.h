#pragma once
// Qt's own texts in the program's language: the buttons of its dialogs, the file chooser, the
// print preview and print dialog, the edit menus of text fields. They come from the
// translations compiled into the application (:/qt_translations/qt_<code>.qm) and are
// installed on the application, where the host's modules in the same process find them too.

#include <QObject>

#include <memory>
#include <string>
#include <string_view>

class QTranslator;

namespace orlix {

class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(QObject* parent = nullptr);
    ~QtTranslations() override; // takes its texts off the application again

    // Puts language's texts in force in place of the ones before. English, and a language
    // without its own file, leaves Qt's own English texts.
    void setLanguage(std::string_view language);

private:
    std::unique_ptr<QTranslator> _translator;
    std::string _language; // the last one asked for
};

} // namespace orlix
