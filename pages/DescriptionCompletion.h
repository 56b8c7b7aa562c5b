#pragma once

#include <functional>

#include <QList>
#include <QObject>

#include "DescriptionUses.h"

class ComposedReading;
class QLineEdit;
struct PageContext;

// The completion of an entry page's description field from the descriptions
// its table holds. Taking one fills the amount fields still empty from that
// description's latest row, and the balance preview follows. A description
// stored as composed through an input method keeps the kana it was composed
// from, by which it is found later.
class DescriptionCompletion : public QObject {
public:
    struct Fields {
        QLineEdit* description;
        QLineEdit* paidOut;
        QLineEdit* received;
    };

    // group names the rows offered first (the ledger's account); preview
    // runs the page's balance preview.
    DescriptionCompletion(PageContext& ctx, const DescriptionUses::Columns& columns, Fields fields,
                          std::function<QString()> group, std::function<void()> preview);

private:
    void tableChanged(const TableChange& change);
    void keepReading();
    QStringList offer(const QString& typed);
    void take(int row);

    PageContext& ctx_;
    QString table_;
    DescriptionUses uses_;
    Fields fields_;
    ComposedReading* reading_;
    std::function<QString()> group_;
    std::function<void()> preview_;
    QList<DescriptionUse> offered_;
};
