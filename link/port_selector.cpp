#include "port_selector.h"

#include <QComboBox>

namespace kalovan {

void syncPortItems(QComboBox *box, const QStringList &names)
{
    for (const QString &name : names)
        if (box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            box->addItem(name);
    // Backwards, so that removing an item never skips its neighbour.
    for (int i = box->count() - 1; i >= 0; --i)
        if (!names.contains(box->itemText(i)))
            box->removeItem(i);
}

} // namespace kalovan
