/*
 * Keeps the list of living servers, which they join and leave in constructor and destructor, and
 * delivers conversation events through Qt.
 */
#include "dde.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

std::vector<DdeServer*>& servers() {
    static std::vector<DdeServer*> list;
    return list;
}

} // namespace

DdeServer::DdeServer() {
    servers().push_back(this);
}

DdeServer::~DdeServer() {
    auto& list = servers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ddeInitiate(QObject* client, std::string_view application, std::string_view topic) {
    // A server may come or go while it answers; each is asked once.
    const std::vector<DdeServer*> asked = servers();
    for (DdeServer* server : asked) {
        // The copied list may hold a server destroyed meanwhile, so its pointer is looked up
        // before it is used.
        if (std::find(servers().begin(), servers().end(), server) == servers().end())
            continue;
        DdeEvent request(kDdeInitiate, client);
        request.application = application;
        request.topic = topic;
        QCoreApplication::sendEvent(server, &request);
    }
}

void dispatchPostedDde() {
    // A null receiver means every object. Going type by type delivers lower types first, whatever
    // the posting order.
    for (int type = kDdeFirst; type <= kDdeLast; ++type)
        QCoreApplication::sendPostedEvents(nullptr, type);
}

} // namespace platform
