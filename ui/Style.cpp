#include "Style.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMetaEnum>
#include <QPalette>
#include <QStyleFactory>
#include <QTextStream>

#include "Dialogs.h"

namespace {

bool inForce = false;

// A palette file holds lines "Role=#rrggbb" or "Group:Role=#rrggbb".
QPalette readPalette(QFile& file)
{
    QPalette palette;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString key = line.section(u'=', 0, 0);
        const QColor color(line.section(u'=', 1));
        const bool disabled = key.startsWith(QStringLiteral("Disabled:"));
        const QString roleName = disabled ? key.section(u':', 1) : key;
        bool ok = false;
        const int role = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(roleName.toLatin1(), &ok);
        if (!ok || !color.isValid())
            continue;
        if (disabled)
            palette.setColor(QPalette::Disabled, QPalette::ColorRole(role), color);
        else
            palette.setColor(QPalette::ColorRole(role), color);
    }
    return palette;
}

}

void applyStyle(const QString& name, Dialogs& dialogs)
{
    Q_INIT_RESOURCE(styles);
    QFile file(QStringLiteral(":/styles/%1.palette").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        dialogs.error(QStringLiteral("スタイル '%1' が見つかりません").arg(name));
        return;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
    QFont font(name);
    font.setPixelSize(23);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
