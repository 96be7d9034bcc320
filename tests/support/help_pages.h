// The page of the help collection the build makes (ZV_HELP_COLLECTION) that
// shows a topic, as the help engine finds it: what the help commands of
// the program must show.
#pragma once

#include <QHelpEngineCore>
#include <QHelpLink>
#include <QUrl>
#include <cstdint>

#include "help_topics.h"

using namespace zorvan;

// An empty URL when the collection has no page for `topic`.
inline QUrl helpPageOf(std::uint32_t topic) {
    QHelpEngineCore engine(QStringLiteral(ZV_HELP_COLLECTION));
    engine.setReadOnly(true);
    engine.setupData();
    const QList<QHelpLink> links =
        engine.documentsForIdentifier(QString::fromStdString(helpTopicId(topic)));
    return links.isEmpty() ? QUrl() : links.first().url;
}
