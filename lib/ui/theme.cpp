#include "theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace orlix::theme {

namespace {
const char* const styleSheet = R"css(
QWidget#page, QScrollArea#page-scroll, QWidget#page-column { background: #F0F0F5; }
QLabel { color: #1C1B1F; }
QLabel[role="caption"] { color: #757575; font-size: 13px; }
QLabel[role="small"] { color: #757575; font-size: 12px; }
QLabel[role="result"] { font-size: 15px; font-weight: bold; }
QFrame[role="card"] { background: white; border: 1px solid #DADAE2; border-radius: 8px; }
QWidget#section-title-bar { background: #1A1A2E; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QLabel#section-title { color: #E0C068; font-size: 13px; font-weight: bold; }
QWidget#app-header { background: #1A1A2E; }
QLabel#header-line { color: #E0C068; font-weight: bold; font-size: 14px; }
QPushButton[role="header"] { background: #616161; color: white; font-weight: bold; font-size: 12px;
    border: none; border-radius: 6px; padding: 5px 10px; }
QPushButton[role="header"]:focus { outline: none; border: 1px solid #E0C068; }
QPushButton[role="header"]:disabled { background: #424242; color: #9E9E9E; }
QPushButton#header-help { background: #E0C068; color: #1A1A2E; font-weight: bold; font-size: 14px;
    border: none; border-radius: 14px; min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#header-exit { background: #D32F2F; color: white; font-size: 14px;
    border: none; border-radius: 14px; min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px; }
QPushButton#header-help:disabled { background: #8A7A4A; }
QPushButton#header-help:focus, QPushButton#header-exit:focus { border: 2px solid white; }
QPushButton[role="primary"] { background: #1A73E8; color: white; font-size: 14px; font-weight: 600;
    border: none; border-radius: 6px; padding: 8px 16px; }
QPushButton[role="primary"]:hover { background: #1967D2; }
QPushButton[role="primary"]:disabled { background: #A8C7FA; }
QPushButton[role="primary"]:focus { border: 2px solid #0B3D91; }
QPushButton[role="small"] { background: #E0E0E0; color: #1C1B1F; font-size: 11px;
    border: none; border-radius: 4px; padding: 4px 8px; }
QPushButton[role="small-coloured"]:disabled { color: #C8D8F0; }
QPushButton[role="small-coloured"] { color: white; font-size: 9px; font-weight: bold;
    border: none; border-radius: 4px; padding: 4px 8px; }
QPushButton[role="dialog"] { color: white; font-size: 13px; font-weight: 600;
    border: none; border-radius: 6px; padding: 8px 24px; }
QPushButton[role="small"]:focus, QPushButton[role="small-coloured"]:focus,
QPushButton[role="dialog"]:focus { border: 2px solid #0B3D91; }
QLineEdit { background: white; border: 1px solid #BDBDBD; border-radius: 4px; padding: 5px 8px;
    font-size: 14px; color: #1C1B1F; }
QLineEdit:focus { border: 2px solid #1A73E8; padding: 4px 7px; }
QFrame#picker-box { background: white; border: 1px solid #BDBDBD; border-radius: 6px; }
QComboBox { background: transparent; border: none; font-size: 13px; padding: 4px 6px; color: #1C1B1F; }
QComboBox:focus { background: #E8F0FE; }
QComboBox QAbstractItemView { font-size: 13px; background: white; selection-background-color: #E8F0FE;
    selection-color: #1C1B1F; }
QFrame#dialog-card { background: white; border-radius: 12px; }
QFrame[role="modal-card"] { background: white; border-radius: 10px; }
QLabel#dialog-title { font-size: 18px; font-weight: 600; }
QLabel#dialog-message { font-size: 14px; }
QWidget#splash-screen { background: #1A1A2E; }
QLabel#splash-maker { color: #E0C068; font-size: 26px; font-weight: 900; }
QLabel#splash-tagline { color: rgba(255, 255, 255, 178); font-size: 13px; }
QLabel#splash-version { color: #9E9E9E; font-size: 11px; }
)css";
} // namespace

void apply(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, page);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xE8, 0xEA, 0xF6));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9E, 0x9E, 0x9E));
    palette.setColor(QPalette::Link, blue);
    app.setPalette(palette);
    QFont font = app.font();
    font.setPixelSize(14);
    app.setFont(font);
    app.setStyleSheet(QString::fromUtf8(styleSheet));
}

} // namespace orlix::theme
