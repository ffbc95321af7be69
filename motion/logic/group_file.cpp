#include "group_file.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kalovan {

namespace {

const QString kRoot = QStringLiteral("Zembrix");

} // namespace

bool writeGroupFile(QIODevice *device, const QString *texts, const QString *aliases, int count)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    for (int g = 0; g < count; ++g) {
        xml.writeStartElement(QStringLiteral("Group"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(g));
        xml.writeAttribute(QStringLiteral("alias"), aliases[g]);
        xml.writeTextElement(QStringLiteral("value"), texts[g]);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return !xml.hasError();
}

GroupFileContent readGroupFile(QIODevice *device)
{
    GroupFileContent content;
    QXmlStreamReader xml(device);
    int group = 0;
    bool groupValid = true;
    QString alias;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (!rootSeen) {
                rootSeen = true;
                if (xml.name() != kRoot)
                    return content;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.hasAttribute(QStringLiteral("id"))) {
                bool ok = false;
                group = attributes.value(QStringLiteral("id")).toInt(&ok, 10);
                groupValid = ok && group >= 0 && group < kGroupCount;
            }
            if (attributes.hasAttribute(QStringLiteral("alias")))
                alias = attributes.value(QStringLiteral("alias")).toString();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString text = xml.text().toString().trimmed();
            if (!text.isEmpty() && groupValid)
                content.groups.append({group, text, alias});
        }
    }
    if (xml.hasError()) {
        content.groups.clear();
        return content;
    }
    content.valid = true;
    return content;
}

} // namespace kalovan
