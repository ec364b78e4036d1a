#pragma once
// The texts of the help view: the help page's items, the about page's author section and
// the view's own captions, per language. They are data (the resource
// :/assets/help_texts.json, read on first use), not code. Only English is written; every
// other language falls back to it until its own record is added to the data.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orlix {

struct SetupHelpItem {
    std::string title;
    std::string body;
};

struct EduItem {
    std::string title;
    std::string institution;
};

struct HelpLocale {
    std::string helpTitle;
    std::string aboutTitle;
    std::string backToHelp;
    std::string intro;
    std::string educationHeading;
    std::string careerHeading;
    std::string skillsHeading;
    std::string motto;
    std::vector<SetupHelpItem> setupItems;
    std::vector<EduItem> education;
    std::vector<std::string> career;
    std::vector<std::string> skills;
};

inline constexpr const char* helpTextsAsset = ":/assets/help_texts.json";

// The records of a help-texts document by language code; a record that cannot be read is
// left out. Throws std::runtime_error when the document is no JSON object.
std::map<std::string, HelpLocale> readHelpLocales(std::string_view json);
// The record of language, or the English one; read from the shipped data once.
const HelpLocale& helpLocale(std::string_view language);
// The maker's web address (a build setting), shown and opened on the about page.
std::string makerWebAddress();

} // namespace orlix
