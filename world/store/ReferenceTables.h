// The fixed global tables of the world's reference records (tactics,
// formations, items, ranks, official titles, state titles and stratagems)
// and the texts of the user items. The tables exist for the whole run; an
// element is an empty record until the scenario loader gives it its kind and
// index. Accessors answer null for an index outside the table.
#pragma once

#include "platform/mfc/String.h"
#include "world/store/WorldStore.h" // the table sizes

class ByteCursor;
class CHeihouData;
class CJinkeiData;
class CItemData;
class CKanshakuData;
class CShakuiData;
class CKokugouData;
class CSakuryakuData;

constexpr int kFirstUserItem = 100;
constexpr int kUserItemCount = 20;
constexpr int kUserItemTextSize = 88;

CHeihouData* GetHeihouByIndex(int index); // 0-40
CJinkeiData* GetJinkeiByIndex(int index); // 0-27
CJinkeiData* GetJinkeiOrFirst(int index); // formation 0 outside 0-27
CItemData* GetItemByIndex(int index); // 0-119
CKanshakuData* GetKanshakuByIndex(int index); // 0-8
CShakuiData* GetShakuiByIndex(int index); // 0-76
CKokugouData* GetKokugouByIndex(int index); // 0-19
CSakuryakuData* GetSakuryakuByIndex(int index); // 0-6

// Clears every element of these tables (the world clear).
void ClearReferenceTables();

// The 88-byte text of user item n (100..119); empty for any other n.
CString GetUserItemText(int n);
// Fills the text of user item n (100..119 only) with zeros and copies at most
// 88 bytes of text. A text of exactly 88 bytes keeps all of them: the store
// holds a terminator beyond them.
void SetUserItemText(int n, const char* text);
void ClearUserItemTexts();
// Reads the user-item blocks of items 100..119 in order.
void ReadUserItems(ByteCursor& cursor);
