#include "map/anime/AnimeQueue.h"

#include "map/anime/AnimeStoryData.h"

namespace {

alignas(kAnimeRecordAlign) unsigned char g_arena[kAnimeArenaSize];
size_t g_arenaUsed = 0;

} // namespace

void* AllocAnimeRecord(size_t size)
{
    // The fill pointer is always aligned and so is the arena's end: a request
    // that fits before rounding still fits after it.
    if (size > kAnimeArenaSize - g_arenaUsed)
        return nullptr;
    void* p = g_arena + g_arenaUsed;
    const size_t rounded = (size + kAnimeRecordAlign - 1) / kAnimeRecordAlign * kAnimeRecordAlign;
    g_arenaUsed += rounded;
    return p;
}

void ResetAnimeArena()
{
    g_arenaUsed = 0;
}

size_t GetAnimeArenaUsed()
{
    return g_arenaUsed;
}

bool IsZoomInEndMarker(const CAnimeData* record)
{
    const auto* notify = DynamicDowncast<CAnimeNotifyData>(record);
    return notify && notify->GetCode() == kNotifyBattleEnd;
}

CAnimeQueue::~CAnimeQueue()
{
    DisposeAll();
}

POSITION CAnimeQueue::Append(CAnimeData* record)
{
    return record ? AddTail(record) : nullptr;
}

CAnimeData* CAnimeQueue::RemoveHeadRecord()
{
    return IsEmpty() ? nullptr : static_cast<CAnimeData*>(RemoveHead());
}

void CAnimeQueue::DisposeAll()
{
    while (CAnimeData* record = RemoveHeadRecord())
        record->Dispose();
}

bool CAnimeQueue::MoveUntil(CAnimeQueue& target, bool (*predicate)(const CAnimeData*))
{
    while (CAnimeData* record = RemoveHeadRecord()) {
        target.Append(record);
        if (predicate(record))
            return true;
    }
    return false;
}

int RunAnimeQueue(CAnimeQueue& queue, CVornMapDisplayTable& table, CMapVOManager& manager)
{
    int result = kAnimeNextRecord;
    while (result == kAnimeNextRecord) {
        CAnimeData* record = queue.RemoveHeadRecord();
        if (!record)
            break;
        result = record->Execute(table, manager);
        if (result == kAnimeTakeSubList) {
            CAnimeQueue subList;
            // Without the end marker the records behind the battle are lost
            // with the sub-list, unplayed, and no scene is shown.
            if (queue.MoveUntil(subList, IsZoomInEndMarker))
                if (auto* zoomIn = DynamicDowncast<CAnimeZoomInData>(record))
                    zoomIn->RunSubList(subList);
            result = kAnimeNextRecord;
        }
        record->Dispose();
    }
    return result;
}
