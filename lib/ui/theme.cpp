/*
 * Sets up the application's single light look: the Fusion style, a palette built from theme.h's
 * named colours, a 13 px base font, and one style sheet joined from three parts. The parts are the
 * fixed sheet text, cardsSheet's rules generated for each entry of the tones table, and
 * metalsSheet's rules generated for each base metal. Widgets pick up rules through their object
 * name and through dynamic properties such as "role", "tone" and "chosen". setStyleProperty and
 * setTone change those properties and re-polish the widget so the selectors are matched again.
 * buttonTone and metalTone return the same tone names that the generated rules were written with,
 * so a name they hand out always has rules behind it.
 */
#include "theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <string_view>

namespace orlix::theme {

namespace {
// The fixed rules pick widgets by object name (#name) and by dynamic properties ([role=...],
// [tone=...], [chosen=...], [busy=...], [tappable=...], [placeholder=...]), whose values are
// matched as text. Sizes are kept to 11, 13, 16 and 26 px, the sizes apply's font comment counts
// on. Where focus thickens a border, the padding shrinks by the same amount so the content does
// not shift. For example, QLineEdit goes from border 1 + padding 5 to border 2 + padding 4, still
// 6 px, and the setup chip goes from 1 + 5/12 to 2 + 4/11.
const char* const styleSheet = R"css(
QWidget#page, QScrollArea#page-scroll, QWidget#page-column { background: #F0F0F5; }
QLabel { color: #1C1B1F; }
QLabel[role="caption"] { color: #757575; font-size: 13px; }
QLabel[role="small"] { color: #757575; font-size: 11px; }
QLabel[role="result"] { font-size: 16px; font-weight: bold; }
QFrame[role="card"] { background: white; border: 1px solid #DADAE2; border-radius: 8px; }
QWidget#section-title-bar { background: #1A1A2E; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QLabel#section-title { color: #E0C068; font-size: 13px; font-weight: bold; }
QWidget#app-header { background: #1A1A2E; }
QLabel#header-line { color: #E0C068; font-weight: bold; font-size: 13px; }
QPushButton[role="header"] { background: #616161; color: white; font-weight: bold; font-size: 13px;
    border: 1px solid transparent; border-radius: 6px; padding: 4px 9px; }
QPushButton[role="header"]:focus { outline: none; border: 1px solid #E0C068; }
QPushButton[role="header"]:disabled { background: #424242; color: #9E9E9E; }
QPushButton#header-help { background: #E0C068; color: #1A1A2E; font-weight: bold; font-size: 13px;
    border: none; border-radius: 14px; min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#header-exit { background: #D32F2F; color: white; font-size: 13px;
    border: none; border-radius: 14px; min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#header-help:disabled { background: #E0C068; color: #1A1A2E; }
QPushButton#header-help:focus, QPushButton#header-exit:focus { border: 2px solid white; }
QPushButton[role="primary"] { background: #1A73E8; color: white; font-size: 13px; font-weight: bold;
    border: 2px solid transparent; border-radius: 6px; padding: 6px 14px; }
QPushButton[role="primary"]:hover { background: #1967D2; }
QPushButton[role="primary"]:disabled { background: #A8C7FA; }
QPushButton[role="primary"][busy="true"] { background: #5E97F0; }
QPushButton[role="primary"]:focus { border: 2px solid #0B3D91; }
QPushButton[role="small"] { background: #E0E0E0; color: #1C1B1F; font-size: 11px;
    border: 2px solid transparent; border-radius: 4px; padding: 2px 6px; }
QPushButton[role="small-coloured"]:disabled { color: #C8D8F0; }
QPushButton[role="small-coloured"] { color: white; font-size: 11px;
    border: 2px solid transparent; border-radius: 4px; padding: 2px 6px; }
QPushButton[role="dialog"] { color: white; font-size: 13px; font-weight: bold;
    border: 2px solid transparent; border-radius: 6px; padding: 6px 22px; }
QPushButton[role="dialog"][tone="blue"] { background: #1A73E8; }
QPushButton[role="dialog"][tone="red"] { background: #D32F2F; }
QPushButton[role="dialog"][tone="grey"] { background: #757575; }
QPushButton[role="small"]:focus, QPushButton[role="small-coloured"]:focus,
QPushButton[role="dialog"]:focus { border: 2px solid #0B3D91; }
QLineEdit { background: white; border: 1px solid #BDBDBD; border-radius: 4px; padding: 5px 8px;
    font-size: 13px; color: #1C1B1F; }
QLineEdit:focus { border: 2px solid #1A73E8; padding: 4px 7px; }
QFrame#picker-box { background: white; border: 1px solid #BDBDBD; border-radius: 6px; }
QComboBox { background: transparent; border: 2px solid transparent; border-radius: 5px; font-size: 13px;
    padding: 2px 4px; color: #1C1B1F; }
QComboBox:focus { background: #E8F0FE; border: 2px solid #1A73E8; }
QComboBox QLineEdit, QComboBox QLineEdit:focus { border: none; padding: 0px; background: transparent; }
QComboBox QAbstractItemView { font-size: 13px; background: white; selection-background-color: #1A73E8;
    selection-color: white; outline: none; }
QComboBox QAbstractItemView::item { min-height: 24px; padding: 0px 6px; }
QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover { background: #1A73E8;
    color: white; }
QFrame#dialog-card { background: white; border-radius: 12px; }
QFrame[role="view-card"] { background: white; border-radius: 10px; }
QLabel#dialog-title { font-size: 16px; font-weight: bold; }
QLabel#dialog-message { font-size: 13px; }
QWidget#splash-screen { background: #1A1A2E; }
QLabel#splash-maker { color: #E0C068; font-size: 26px; font-weight: bold; }
QLabel#splash-tagline { color: rgba(255, 255, 255, 178); font-size: 13px; }
QLabel#splash-version { color: #9E9E9E; font-size: 11px; }

QFrame#math-view { background: #23233A; border-radius: 12px; }
QWidget#math-header { background: #2E2E4A; border-top-left-radius: 12px; border-top-right-radius: 12px; }
QLabel#math-title { color: white; font-size: 16px; font-weight: bold; }
QPushButton#math-close { background: #D32F2F; color: white; border: none; border-radius: 14px;
    min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#math-close:focus { border: 2px solid white; }
QLabel#math-empty { color: #9E9E9E; font-size: 13px; }
QFrame#documents-view { background: #F0F0F5; border-radius: 12px; }
QWidget#documents-header { background: #1A1A2E; border-top-left-radius: 12px; border-top-right-radius: 12px; }
QLabel#documents-title { color: #E0C068; font-size: 16px; font-weight: bold; }
QPushButton#documents-close { background: #D32F2F; color: white; border: none; border-radius: 14px;
    min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#documents-close:focus { border: 2px solid white; }
QLabel#docs-summary { color: #1A1A2E; font-weight: bold; }
QLabel#docs-status { color: #D32F2F; }
QScrollArea#math-scroll, QScrollArea#math-scroll > QWidget > QWidget { background: transparent; }
QScrollArea#math-scroll QScrollBar:vertical { background: #23233A; width: 8px; margin: 2px 2px 12px 0px; border: none; }
QScrollArea#math-scroll QScrollBar::handle:vertical { background: #5A5A7A; border-radius: 3px; min-height: 24px; }
QScrollArea#math-scroll QScrollBar::add-line:vertical, QScrollArea#math-scroll QScrollBar::sub-line:vertical {
    height: 0px; border: none; background: none; }
QScrollArea#math-scroll QScrollBar::add-page:vertical, QScrollArea#math-scroll QScrollBar::sub-page:vertical {
    background: none; }
QLabel#math-time { color: #9E9E9E; font-size: 11px; }
QLabel[role="math-row-label"], QLabel#math-formula { color: #BDBDBD; font-size: 13px; }
QLabel[role="math-row-value"] { color: #EEEEEE; font-size: 13px; }
QFrame#math-divider { background: #424242; }
QLabel#math-result { color: #1A73E8; font-size: 26px; font-weight: bold; }
QLabel#math-auction { color: #66BB6A; font-size: 13px; font-weight: bold; }

QFrame#trends-view { background: white; border-radius: 12px; }
QLabel#trends-title { font-size: 16px; font-weight: bold; color: #1A1A2E; }
QPushButton#trends-close { background: transparent; border: none; font-size: 16px; font-weight: bold; color: #555555;
    min-width: 28px; min-height: 28px; }
QPushButton[role="trends-tab"], QPushButton[role="trends-chip"] { border: none; border-radius: 6px;
    padding: 6px 8px; font-size: 13px; font-weight: bold; background: #E0E0E0; color: #424242; }
QPushButton[role="trends-chip"][chosen="true"] { background: #1A73E8; color: white; }
QLabel#trends-range-caption { color: #555555; font-size: 13px; }
QScrollArea#trends-body, QWidget#trends-body-column { background: white; border: none; }
QProgressBar#trends-progress { background: #EEEEEE; border: none; }
QLabel#trends-loading-text { color: #757575; }
QLabel#trends-message { color: #C62828; font-size: 13px; }
QPushButton#trends-retry, QPushButton#trends-detail-ok { background: #1A73E8; color: white; border: none;
    border-radius: 6px; padding: 6px 18px; font-weight: bold; }
QLabel#trends-empty { color: #757575; }
QFrame[role="stat-box"] { background: #F5F5F8; border-radius: 8px; border: 1px solid transparent; }
QFrame[role="stat-box"][tappable="true"] { border: 1px solid #1A73E8; }
QLabel[role="stat-label"] { color: #757575; font-size: 11px; }
QLabel[role="stat-value"] { font-size: 16px; font-weight: bold; }
QLabel[tone="up"] { color: #2E7D32; }
QLabel[tone="down"] { color: #C62828; }
QLabel[tone="flat"] { color: #9E9E9E; }
QFrame#trends-detail-band { background: rgba(0, 0, 0, 90); border-radius: 8px; }
QFrame#trends-detail { background: white; border-radius: 10px; }
QLabel#trends-detail-label { color: #555555; font-size: 13px; }
QLabel#trends-detail-price { font-size: 26px; font-weight: bold; }
QLabel[role="chart-label"] { color: #757575; font-size: 11px; }
QLabel#trends-date-range, QLabel#trends-points { color: #757575; font-size: 11px; }
QLabel#trends-recent-title { font-size: 16px; font-weight: bold; color: #1A1A2E; }
QLabel[role="table-head"] { color: #757575; font-size: 13px; font-weight: bold; }

QFrame#setup-view { background: white; border-radius: 12px; }
QWidget#setup-header { background: white; border-top-left-radius: 12px; border-top-right-radius: 12px;
    border-bottom: 1px solid #E0E0E0; }
QLabel#setup-title { font-size: 16px; font-weight: bold; color: #1A1A2E; }
QLabel#setup-template-label { color: #1A73E8; font-size: 13px; font-weight: bold; }
QPushButton#setup-exit, QPushButton[role="setup-template"] { background: white; color: #1A73E8; font-size: 13px;
    font-weight: bold; border: 1px solid #1A73E8; border-radius: 6px; padding: 4px 12px; }
QPushButton[role="setup-template"] { border-radius: 4px; padding: 3px 9px; }
QPushButton#setup-exit:focus, QPushButton[role="setup-template"]:focus { border: 2px solid #0B3D91; }
QScrollArea#setup-scroll, QWidget#setup-content { background: white; border: none;
    border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }
QLabel[role="setup-label"] { color: #1C1B1F; font-size: 13px; font-weight: bold; }
QLabel[role="setup-hint"] { color: #757575; font-size: 11px; }
QLabel#setup-shop-paired { color: #2E7D32; font-weight: bold; }
QLabel[role="setup-factor-label"] { color: #1C1B1F; font-size: 13px; }
QTextEdit[role="setup-input"] { background: white; border: 1px solid #BDBDBD; border-radius: 4px; padding: 1px 3px;
    font-size: 13px; color: #1C1B1F; }
QTextEdit[role="setup-input"]:focus { border: 1px solid #1A73E8; }
QPushButton[role="setup-chip"] { background: white; color: #1C1B1F; font-size: 13px; border: 1px solid #BDBDBD;
    border-radius: 14px; padding: 5px 12px; }
QPushButton[role="setup-chip"][chosen="true"] { background: #E8F0FE; color: #1A73E8; font-weight: bold;
    border: 1px solid #1A73E8; }
QPushButton[role="setup-chip"]:focus { border: 2px solid #0B3D91; padding: 4px 11px; }
QFrame[role="setup-separator"] { background: #E0E0E0; border: none; }
QLabel#setup-toast { background: rgba(33, 33, 33, 230); color: white; font-size: 13px; font-weight: bold;
    border-radius: 8px; padding: 8px 16px; }

QPushButton#coin-box { background: white; border: 1px solid #BDBDBD; border-radius: 6px; text-align: left;
    padding: 0px; }
QPushButton#coin-box:focus { border: 2px solid #1A73E8; }
QLabel#coin-arrow { color: #616161; font-size: 13px; }
QLabel#coin-text { color: #1C1B1F; font-size: 13px; }
QLabel#coin-text[placeholder="true"] { color: #9E9E9E; }
QLabel#coin-book-value { font-weight: bold; font-size: 13px; }
QLabel#coin-picker-title { font-size: 16px; font-weight: bold; }
QListWidget#coin-picker-list { background: white; border: none; }
QPushButton#coin-picker-close { background: #757575; }
QLabel#weighted-disclaimer { color: #795548; font-size: 11px; font-style: italic; }
QFrame#update-banner { background: #E8F0FE; border-bottom: 1px solid #C6DAFC; }
QLabel#update-icon { color: #1A73E8; font-size: 16px; font-weight: bold; }
QLabel#update-banner-text { color: #1C1B1F; font-size: 13px; }
QPushButton[role="text-button"] { background: transparent; border: none; color: #1A73E8; font-size: 13px;
    font-weight: bold; padding: 4px 8px; }
QPushButton[role="text-button"]:focus { border: 1px solid #0B3D91; border-radius: 4px; }
QFrame#update-separator { background: #E0E0E0; }
QLabel[role="update-title"] { color: #1C1B1F; font-size: 13px; font-weight: bold; }
QLabel[role="update-status"], QLabel[role="update-subtitle"] { color: #757575; font-size: 11px; }
QLabel#update-status[tone="error"] { color: #D32F2F; }
QProgressBar#update-busy { background: #E8F0FE; border: none; border-radius: 3px; }
QProgressBar#update-busy::chunk { background: #1A73E8; }

QFrame#invoice-view { background: white; border-radius: 12px; }
QScrollArea#invoice-scroll, QWidget#invoice-content { background: white; border: none;
    border-top-left-radius: 12px; border-top-right-radius: 12px; }
QLabel[role="invoice-heading"] { font-size: 16px; font-weight: bold; color: #1A1A2E; padding-bottom: 6px; }
QLabel#invoice-notice { background: #E8F0FE; color: #1C1B1F; font-size: 13px; border-radius: 6px; padding: 8px; }
QLabel#invoice-status { color: #757575; font-size: 13px; }
QCheckBox { color: #1C1B1F; font-size: 13px; spacing: 8px; }
QCheckBox::indicator { width: 20px; height: 20px; }
QCheckBox:focus { color: #0B3D91; }
QPushButton[role="text-button"] { background: transparent; border: none; color: #1A73E8; font-size: 13px;
    padding: 4px 8px; }
QPushButton[role="text-button"]:focus { border: 1px solid #0B3D91; }

QFrame#help-view { background: white; border-radius: 12px; }
QWidget#help-header { background: white; border-top-left-radius: 12px; border-top-right-radius: 12px;
    border-bottom: 1px solid #E0E0E0; }
QLabel#help-title { font-size: 16px; font-weight: bold; color: #1A1A2E; }
QFrame[role="help-divider"] { background: #E0E0E0; }
QPushButton#help-back, QPushButton#help-maker-link { background: transparent; border: none; color: #1A73E8;
    font-size: 13px; padding: 2px 6px; }
QPushButton#help-maker-link { text-decoration: underline; padding: 0; }
QPushButton#help-close { background: #E0E0E0; color: #1C1B1F; border: none; border-radius: 14px; font-size: 13px;
    min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#help-back:focus, QPushButton#help-maker-link:focus, QPushButton#help-close:focus {
    border: 1px solid #0B3D91; }
QScrollArea#help-scroll, QWidget#help-page { background: white; border: none;
    border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }
QLabel[role="help-intro"], QLabel[role="help-item-body"] { color: #424242; font-size: 13px; }
QFrame[role="help-card"] { background: #F5F5F8; border: 1px solid #E0E0E0; border-radius: 8px; }
QLabel[role="help-item-title"], QLabel[role="help-maker"] { color: #1C1B1F; font-size: 13px; font-weight: bold; }
QLabel[role="help-heading"] { color: #757575; font-size: 11px; font-weight: bold; }
QPushButton[role="help-wide"] { color: white; font-size: 13px; font-weight: bold; border: none; border-radius: 6px;
    padding: 10px 16px; }
QPushButton[role="help-wide"][tone="blue"] { background: #1A73E8; }
QPushButton[role="help-wide"][tone="slate"] { background: #546E7A; }
QPushButton[role="help-wide"]:focus { border: 2px solid #0B3D91; }
QLabel#help-badge { background: #1A1A2E; color: #E0C068; border-radius: 10px; font-size: 16px; font-weight: bold; }
QLabel[role="help-chip"] { background: #E8F0FE; color: #1A73E8; border-radius: 10px; padding: 3px 10px;
    font-size: 11px; }
QFrame#help-motto-box { background: #FDF3D6; border-left: 3px solid #E0C068; border-radius: 6px; }
QLabel[role="help-quote-mark"] { color: #C9A227; font-size: 26px; font-weight: bold; }
QLabel[role="help-motto"] { color: #1C1B1F; font-size: 13px; font-style: italic; }
QLabel[role="help-log-head"] { color: #757575; font-size: 11px; font-weight: bold; }
QLabel[role="help-log-message"] { color: #1C1B1F; font-size: 11px; font-family: monospace; }
)css";

// ---- The calculator's cards: button tones and the cards' own rules, from the named colours.
struct Tone {
    // The text written into the generated [tone="..."] selectors and returned by buttonTone, so
    // the two always agree.
    const char* name;
    // A reference to one of theme.h's inline colours. Binding it only takes the object's address;
    // the value is read later, when cardsSheet or buttonTone run, by which time computed colours
    // such as goldDark have their values.
    const QColor& colour;
};
// Six tones, each of which gets three rules in cardsSheet. buttonTone returns the first entry
// whose colour equals its argument, so if two entries ever shared a colour, the earlier name would
// be the one reported.
const Tone tones[] = {{"blue", blue},   {"red", red},       {"grey", grey},
                      {"green", green}, {"purple", purple}, {"gold-dark", goldDark}};

// Builds the calculator's generated rules in three steps: per-tone button backgrounds, then the
// fixed card rules with colours filled in, then the stale/outdated label tones. Colour names come
// from QColor::name() as "#rrggbb" text, so the sheet follows any change to the constants in
// theme.h.
QString cardsSheet()
{
    // Accumulates the rules; each tone adds three selectors: small-coloured, its disabled state,
    // and the shared dialog/action background.
    QString sheet;
    for (const Tone& tone : tones) {
        // A small coloured button shows its colour lighter while it is disabled.
        sheet += QStringLiteral("QPushButton[role=\"small-coloured\"][tone=\"%1\"] { background: %2; }\n"
                                "QPushButton[role=\"small-coloured\"][tone=\"%1\"]:disabled { background: %3; }\n"
                                "QPushButton[role=\"dialog\"][tone=\"%1\"], QPushButton[role=\"action\"][tone=\"%1\"]"
                                " { background: %2; }\n")
                     .arg(QString::fromLatin1(tone.name), tone.colour.name(), tone.colour.lighter(170).name());
    }
    // The multi-argument QString::arg replaces every occurrence of each marker in one pass. So %1
    // (focusRing) fills all four focus borders, and %2 to %7 take green, rule, muted, gold, grey
    // and purple in that order. Adding a marker means adding an argument at the matching position.
    sheet +=
        QStringLiteral(R"css(
QPushButton[role="action"] { color: white; font-size: 13px; font-weight: bold; border: 2px solid transparent;
    border-radius: 4px; padding: 4px 12px; }
QPushButton[role="action"]:focus { border: 2px solid %1; }
QPushButton#cc-add { background: %2; color: white; font-size: 26px; font-weight: bold; border: none;
    border-radius: 18px; min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; }
QPushButton#cc-add:focus { border: 2px solid %1; }
QTableView#cc-lines { border: 2px solid transparent; border-radius: 4px; background: white; }
QTableView#cc-lines:focus { border: 2px solid %1; }
QTableView#cc-lines QHeaderView::section { background: white; border: none; border-bottom: 1px solid %3;
    font-weight: bold; font-size: 13px; padding: 4px; }
QLabel#cc-empty { color: %4; padding: 12px; }
QLabel#cc-create-caption { color: %5; font-size: 11px; }
QLabel#query-title, QLabel#other-title { font-size: 16px; font-weight: bold; }
QLabel#query-item { color: %6; font-size: 13px; }
QLabel#query-result { color: %7; font-size: 16px; font-weight: bold; }
)css")
            .arg(focusRing.name(), green.name(), rule.name(), muted.name(), gold.name(), grey.name(), purple.name());
    // Prices older than the shop allows and the values made from them; a result whose inputs
    // changed since it was worked out.
    sheet += QStringLiteral("QLabel[tone=\"stale\"] { color: %1; }\n"
                            "QLabel[tone=\"outdated\"] { color: %2; }\n")
                 .arg(stale.name(), outdated.name());
    // Returned text is appended after the fixed sheet in apply.
    return sheet;
}

// ---- The metals' colours, under the colour names of the base metal table.
struct MetalColour {
    // Matched by content against baseMetalInfo(metal).colourName; string_view equality compares
    // characters, not pointers.
    std::string_view name;
    // The colour used for the metal's trends tab, progress chunk and tone-marked labels.
    QColor colour;
};
// Looked up by name, so the order of entries is free. Every colourName used by baseMetals must
// appear here, or metalColour throws.
const MetalColour metalColours[] = {{"gold", {0xC9, 0xA2, 0x27}},
                                    {"silver", {0x88, 0x88, 0x88}},
                                    {"platinum", {0x15, 0x65, 0xC0}},
                                    {"palladium", {0x2E, 0x7D, 0x32}}};

// For each metal in baseMetals, writes three rules keyed by its tone name: the chosen trends tab,
// the trends progress bar's chunk, and any QLabel carrying that tone. Since apply calls this, a
// metal without an entry in metalColours makes apply itself throw at start-up.
QString metalsSheet()
{
    QString sheet;
    // Iterates the base metal table from base_metal.h; each pass calls both metalTone and
    // metalColour for the same metal.
    for (const BaseMetal metal : baseMetals) {
        sheet += QStringLiteral("QPushButton[role=\"trends-tab\"][tone=\"%1\"][chosen=\"true\"]"
                                " { background: %2; color: white; }\n"
                                "QProgressBar#trends-progress[tone=\"%1\"]::chunk { background: %2; }\n"
                                "QLabel[tone=\"%1\"] { color: %2; }\n")
                     .arg(metalTone(metal), metalColour(metal).name());
    }
    // Empty when baseMetals is empty; apply then simply gets no metal rules.
    return sheet;
}
} // namespace

// Linear search through metalColours by the metal's colour name, at most four comparisons; returns
// the first match.
QColor metalColour(BaseMetal metal)
{
    // Keyed on the name, not on the enum value, so the table can follow the base metal table's
    // naming.
    const std::string_view name = baseMetalInfo(metal).colourName;
    for (const MetalColour& entry : metalColours) {
        if (entry.name == name)
            return entry.colour;
    }
    // A metal added to the table without its colour here: loud at the first style sheet.
    throw std::logic_error("the theme has no colour \"" + std::string(name) + "\"");
}

// Gives the same text metalsSheet puts into its selectors, so setTone(widget, metalTone(m))
// colours the widget in that metal's colour.
QString metalTone(BaseMetal metal)
{
    const std::string_view name = baseMetalInfo(metal).colourName;
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Order matters: the style first, then the palette, then the font, and the sheet last, so the
// sheet's rules lie over everything that came before.
void apply(QApplication& app)
{
    // QStyleFactory::create returns null for an unknown key; "Fusion" is built into Qt. The
    // application takes ownership of the style it is given.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Gives colours to what the sheet leaves unstyled; views, selections, placeholders and links
    // take these roles.
    QPalette palette;
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, page);
    palette.setColor(QPalette::Text, text);
    // The only palette colour not named in theme.h; it is the plain button face where no role rule
    // sets a background.
    palette.setColor(QPalette::Button, QColor(0xE8, 0xEA, 0xF6));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Link, blue);
    app.setPalette(palette);
    // Five fonts in all, so that few font engines are made and few glyph caches filled:
    // 11 px for fine print, 13 px for text and controls, 13 px bold for what stands out,
    // 16 px bold for titles and 26 px bold for the big figures.
    QFont font = app.font();
    // Set in pixels to match the sheet's px sizes, so unstyled text and 13 px rules come out the
    // same size.
    font.setPixelSize(13);
    app.setFont(font);
    // The fixed text comes first, then the generated card rules, then the metal rules; among rules
    // of equal specificity, a later one wins.
    app.setStyleSheet(QString::fromUtf8(styleSheet) + cardsSheet() + metalsSheet());
}

// Exact QColor equality, so buttonTone(QColor(0xD3, 0x2F, 0x2F)) gives "red", but red.lighter()
// gives an empty string. An empty result passed to setTone on a button that never had a tone
// changes nothing.
QString buttonTone(const QColor& colour)
{
    for (const Tone& tone : tones) {
        if (colour == tone.colour)
            return QString::fromLatin1(tone.name);
    }
    // No matching tone: an empty QString.
    return {};
}

// Turns a property change into a restyle. Setting an undeclared name creates a Qt dynamic
// property.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    // An unchanged value skips the costly unpolish/polish. A property that was never set reads as
    // an invalid QVariant, which is unequal to any valid value, so the first set always goes
    // through.
    if (widget->property(name) == value)
        return;
    // The new value is in place before re-polishing, so the selectors see it.
    widget->setProperty(name, value);
    // Selectors are matched when a widget is polished, not when a property changes.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Schedules a repaint so the new colours show without waiting for another event.
    widget->update();
}

// Example: a label marked "stale" and later given "" gets an empty tone string, which matches no
// [tone=...] rule, so it returns to plain text.
void setTone(QWidget* widget, const QString& tone)
{
    // A widget that never had a tone reads as invalid here; a widget once toned and since cleared
    // reads as an empty string and still goes through setStyleProperty.
    if (tone.isEmpty() && !widget->property("tone").isValid())
        return;
    // Passes the tone as a QString in a QVariant; setStyleProperty returns early when it is
    // unchanged.
    setStyleProperty(widget, "tone", tone);
}

} // namespace orlix::theme
