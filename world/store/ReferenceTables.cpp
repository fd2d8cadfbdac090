/*
 * Holds the reference records and user-item texts in fixed arrays and hands out pointers into
 * them. The record accessors go through one bounds-checked helper, and clearing empties the
 * elements in place, so a pointer obtained earlier still leads to the same slot. User items are
 * numbered as items from 100 on, while their texts are stored from slot 0.
 */
#include "world/store/ReferenceTables.h"

#include <cstring>

#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"

namespace {

CHeihouData g_heihou[kHeihouCount];
CJinkeiData g_jinkei[kJinkeiCount];
CItemData g_items[kItemCount];
CKanshakuData g_kanshaku[kKanshakuCount];
CShakuiData g_shakui[kShakuiCount];
CKokugouData g_kokugou[kKokugouCount];
CSakuryakuData g_sakuryaku[kSakuryakuCount];
// The extra byte is never written with text, so even a full text ends in a zero.
char g_userItemTexts[kUserItemCount][kUserItemTextSize + 1];

// N is taken from the array itself, so the limit follows the table size without being repeated in
// each accessor.
template <class T, int N> T* At(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}

template <class T, int N> void ClearAll(T (&table)[N])
{
    for (T& record : table)
        record.Clear();
}

} // namespace

CHeihouData* GetHeihouByIndex(int index)
{
    return At(g_heihou, index);
}
CJinkeiData* GetJinkeiByIndex(int index)
{
    return At(g_jinkei, index);
}
CJinkeiData* GetJinkeiOrFirst(int index)
{
    CJinkeiData* formation = At(g_jinkei, index);
    return formation ? formation : &g_jinkei[0];
}
CItemData* GetItemByIndex(int index)
{
    return At(g_items, index);
}
CKanshakuData* GetKanshakuByIndex(int index)
{
    return At(g_kanshaku, index);
}
CShakuiData* GetShakuiByIndex(int index)
{
    return At(g_shakui, index);
}
CKokugouData* GetKokugouByIndex(int index)
{
    return At(g_kokugou, index);
}
CSakuryakuData* GetSakuryakuByIndex(int index)
{
    return At(g_sakuryaku, index);
}

void ClearReferenceTables()
{
    ClearAll(g_heihou);
    ClearAll(g_jinkei);
    ClearAll(g_items);
    ClearAll(g_kanshaku);
    ClearAll(g_shakui);
    ClearAll(g_kokugou);
    ClearAll(g_sakuryaku);
    // The texts are plain bytes without a Clear method, so they are emptied separately from the
    // record tables.
    ClearUserItemTexts();
}

CString GetUserItemText(int n)
{
    if (n < kFirstUserItem || n >= kFirstUserItem + kUserItemCount)
        return CString();
    // Item 105 reads slot 5. The range check above must stay ahead of this subtraction, which
    // would give a negative slot for item 99.
    return CString(g_userItemTexts[n - kFirstUserItem]);
}

void SetUserItemText(int n, const char* text)
{
    if (n < kFirstUserItem || n >= kFirstUserItem + kUserItemCount)
        return;
    char* slot = g_userItemTexts[n - kFirstUserItem];
    // The whole slot is zeroed first, so a shorter text leaves no tail of the longer one before
    // it. With a null text the slot simply stays empty.
    std::memset(slot, 0, kUserItemTextSize + 1);
    if (text)
        std::memcpy(slot, text, strnlen(text, kUserItemTextSize));
}

void ClearUserItemTexts()
{
    std::memset(g_userItemTexts, 0, sizeof g_userItemTexts);
}

// The blocks carry on from wherever the cursor stands and must be read in ascending order, because
// each item takes the next block.
void ReadUserItems(ByteCursor& cursor)
{
    for (int n = kFirstUserItem; n < kFirstUserItem + kUserItemCount; ++n)
        g_items[n].ReadUserItemBlock(cursor, n);
}
