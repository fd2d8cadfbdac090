/*
 * Keeps one current answerer behind a pointer that is never null, so callers use the returned
 * reference unchecked.
 */
#include "ui/message/MessageWorld.h"

namespace {
CMessageWorldQueries g_defaultQueries;
CMessageWorldQueries* g_queries = &g_defaultQueries;
} // namespace

void SetMessageWorldQueries(CMessageWorldQueries* queries)
{
    g_queries = queries ? queries : &g_defaultQueries;
}

CMessageWorldQueries& GetMessageWorldQueries()
{
    return *g_queries;
}
