/*
 * Holds the one companion link pointer, null until installed; nothing here owns or deletes the
 * link.
 */
#include "game/app/CompanionLink.h"

namespace {
ICompanionLink* g_link = nullptr;
}

void SetCompanionLink(ICompanionLink* link) { g_link = link; }

ICompanionLink* GetCompanionLink() { return g_link; }
