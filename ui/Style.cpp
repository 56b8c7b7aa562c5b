/*
 * Sets the application's look and supplies the window font and the focus frame. applyStyle reads a
 * palette from the resources, installs Fusion inside a proxy style that frames the focused push
 * button, and then notes that a style is in force. When the palette cannot be opened, it reports
 * that and changes nothing.
 */
#include "Style.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMetaEnum>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextStream>

#include "Dialogs.h"
#include "Fields.h"

namespace {

bool inForce = false;

// A palette file holds lines "Role=#rrggbb" or "Group:Role=#rrggbb".
QPalette readPalette(QFile& file)
{
    QPalette palette;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // A '#' opens a comment at the start of a line alone; the one of a colour comes after '='.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString key = line.section(u'=', 0, 0);
        const QColor color(line.section(u'=', 1));
        // "Disabled:Text=#808080" sets Text for disabled widgets. Another prefix stays part of the
        // role name, matches no role, and the line is skipped.
        const bool disabled = key.startsWith(QStringLiteral("Disabled:"));
        const QString roleName = disabled ? key.section(u':', 1) : key;
        bool ok = false;
        const int role = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(roleName.toLatin1(), &ok);
        if (!ok || !color.isValid())
            continue;
        // A colour without the prefix goes into all groups, the disabled one included, so a
        // "Disabled:" line has to stand below the plain line of its role or it is overwritten.
        if (disabled)
            palette.setColor(QPalette::Disabled, QPalette::ColorRole(role), color);
        else
            palette.setColor(QPalette::ColorRole(role), color);
    }
    return palette;
}

// Fusion with the focused push button framed, on the pages and in the boxes
// alike: Enter presses that button, and a question's default answer is one.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The button is drawn first, so that the frame lies on top of it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFocusFrame(painter, option->rect);
    }
};

}

void applyStyle(const QString& name, Dialogs& dialogs)
{
    // Registers the resources by hand, which is needed when they are linked in from a static
    // library.
    Q_INIT_RESOURCE(styles);
    QFile file(QStringLiteral(":/styles/%1.palette").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs.error(QStringLiteral("スタイル '%1' が見つかりません").arg(name));
        return;
    }
    QApplication::setStyle(new FocusFrameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(readPalette(file));
    inForce = true;
}

bool styleInForce()
{
    return inForce;
}

QFont windowFont()
{
    const QString name = QStringLiteral("ＭＳ ゴシック");
    if (!QFontDatabase::hasFamily(name)) {
        QFont::insertSubstitutions(name, {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")});
    }
    // The font keeps the name asked for; where that family is missing, Qt goes through the
    // substitutes in the order listed.
    QFont font(name);
    font.setPixelSize(23);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void drawFocusFrame(QPainter* painter, const QRect& rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Colors::focused, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    // The 2-pixel pen lies half on either side of its path. In a rect 100 wide from 0, the path
    // runs from 1 to 99 and the pen covers 0 to 2 and 98 to 100.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
