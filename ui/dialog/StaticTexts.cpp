/*
 * Holds the fixed captions and menu items of the dialogs as constant tables, with small functions
 * that search or apply them. BindTemplateCaptions walks a template's controls and asks
 * GetTemplateCaption about each, while FindStaticMenuItem looks up a command in the static menu.
 * The pointers handed out lead to static data, so callers must not free them. What changes at run
 * time is the template passed in, not the tables.
 */
#include "ui/dialog/StaticTexts.h"

// A const object is local to its file unless an earlier declaration makes it extern, so a text
// meant for other files needs a declaration in the header as well.
const char kTextExecute[] = "執行";
const char kTextCancel[] = "中止";
const char kTextClose[] = "關閉";
const char kTextYes[] = "是";
const char kTextNo[] = "否";
const char kTextOn[] = "ON";
const char kTextOff[] = "OFF";
const char kTextShow[] = "顯示";
const char kTextHide[] = "不顯示";
const char kTextSummary[] = "要約";
const char kTextDetail[] = "詳細";
const char kTextHave[] = "有";
const char kTextHaveNot[] = "無";
const char kTextFirstWebAddress[] = "https://www.example.org/vornvx/";
const char kTextSecondWebAddress[] = "https://www.example.org/vornvx/support/";
const char kTextVersionInformation[] = "版本情報";
const char kTextVersion[] = "Version1.0";
// Fewer strings than kAboutNoticeCount would leave null pointers at the end; more would not
// compile.
const char* const kTextAboutNotices[kAboutNoticeCount] = {
    "VornVX",
    "本遊戲的人物、勢力與事件均為虛構。",
    "感謝您的遊玩。",
};

namespace {
// Labels that a menu item and a sub-item share.
const char kLabelAllTitles[] = "全官爵";
const char kLabelAllPersons[] = "全武將";
const char kLabelAllCities[] = "全都市";
const char kLabelAllForces[] = "全勢力";
const char kLabelAllUnits[] = "全部隊";
const char kLabelAllCorps[] = "全軍團";
const char kLabelAllRegions[] = "全地域";
const char kLabelAllItems[] = "全寶物";
// Also a caption in the environment settings below, so a change shows there too.
const char kLabelProgressLog[] = "進行記錄";
const char kLabelInformation[] = "情報";
const char kLabelChronicle[] = "年表";

constexpr int kTableMenuRow = 4;
constexpr int kSubItemRow = 5;

// Makes a plain item without sub-items, its remaining fields null or zero. Being constexpr, it
// lets the tables be built before any code runs at start-up.
constexpr MenuItem Item(int row, LPCSTR label, int command, int explanation)
{
    return MenuItem {row, label, command, explanation, nullptr, 0, nullptr, 0, 0};
}

// The information item's sub-items, in their order.
const MenuItem kInfoSubItems[] = {
    Item(kSubItemRow, kLabelAllTitles, 11020, 8287),
    Item(kSubItemRow, kLabelAllForces, 11023, 8281),
    Item(kSubItemRow, kLabelAllCorps, 11025, 8366),
    Item(kSubItemRow, kLabelAllCities, 11022, 8280),
    Item(kSubItemRow, kLabelAllRegions, 11026, 8367),
    Item(kSubItemRow, kLabelAllUnits, 11024, 8282),
    Item(kSubItemRow, kLabelAllPersons, 11021, 8279),
    Item(kSubItemRow, kLabelAllItems, 11027, 8283),
    Item(kSubItemRow, kLabelProgressLog, 11028, 8405),
    Item(kSubItemRow, kLabelChronicle, 11029, 8537),
};
constexpr int kInfoSubItemCount = sizeof(kInfoSubItems) / sizeof(kInfoSubItems[0]);
// The parent item takes pointers, not the items themselves. An eleventh sub-item would raise the
// count by itself, but its entry here would be null until its address is added.
const MenuItem* const kInfoSubItemList[kInfoSubItemCount]
    = {&kInfoSubItems[0], &kInfoSubItems[1], &kInfoSubItems[2], &kInfoSubItems[3], &kInfoSubItems[4], &kInfoSubItems[5],
        &kInfoSubItems[6], &kInfoSubItems[7], &kInfoSubItems[8], &kInfoSubItems[9]};
} // namespace

// The template and control ids form the key together, since control ids repeat: 1000 has one
// caption in 700 and another in 724. Rows may stand in any order as long as no pair occurs twice.
const TemplateCaption kTemplateCaptions[kTemplateCaptionCount] = {
    // The about box.
    {100, 1401, kTextSecondWebAddress},
    {100, 1400, kTextFirstWebAddress},
    {100, 1, kTextClose},
    // The number pad.
    {560, 1013, "最小"},
    {560, 1014, "最大"},
    {560, 1015, "後退"},
    {560, 1016, "消去"},
    {560, 1017, kTextExecute},
    {560, 1018, kTextCancel},
    // The environment settings.
    {700, 1100, "訊息速度"},
    {700, 1000, "普通"},
    {700, 1001, "快"},
    {700, 1002, "暫停"},
    {700, 1101, kLabelProgressLog},
    {700, 1003, kTextDetail},
    {700, 1004, kTextSummary},
    {700, 1005, kTextOff},
    {700, 1102, "ＢＧＭ"},
    {700, 1006, kTextOn},
    {700, 1007, kTextOff},
    {700, 1103, "音效"},
    {700, 1008, kTextOn},
    {700, 1009, kTextOff},
    {700, 1011, kTextExecute},
    {700, 1012, kTextCancel},
    // The name entry and the biography editor.
    {723, 1000, kTextYes},
    {723, 1001, kTextNo},
    {724, 1000, kTextExecute},
    {724, 1001, kTextCancel},
    // The edition settings.
    {727, 1100, "兵法演出"},
    {727, 1000, kTextShow},
    {727, 1001, kTextHide},
    {727, 1101, "他勢力部隊的命令"},
    {727, 1002, kTextShow},
    {727, 1003, kTextHide},
    {727, 1102, "他勢力部隊的兵法"},
    {727, 1004, kTextShow},
    {727, 1005, kTextHide},
    {727, 1103, "武將的陣亡"},
    {727, 1006, kTextHave},
    {727, 1007, kTextHaveNot},
    {727, 1009, kTextExecute},
    {727, 1010, kTextCancel},
    // The chronicle and the message log.
    {600, 1001, kTextClose},
    {600, 1000, "輸入年表"},
    {570, 1002, kTextClose},
    {570, 1000, kTextSummary},
    {570, 1001, kTextDetail},
};

// Searches from the top, so the first match wins. Null means that the pair has no row, which
// BindTemplateCaptions takes as a sign to leave the control alone.
LPCSTR GetTemplateCaption(int templateId, int controlId)
{
    for (const TemplateCaption& row : kTemplateCaptions)
        if (row.templateId == templateId && row.controlId == controlId)
            return row.caption;
    return nullptr;
}

void BindTemplateCaptions(DialogTemplate& dialogTemplate)
{
    if (!dialogTemplate.controls)
        return;
    for (DWORD i = 0; i < dialogTemplate.controlCount; ++i) {
        DialogControl& entry = dialogTemplate.controls[i];
        // A control without a row keeps the caption it came with. The pointer is stored, not a
        // copy of the text: control 1009 of template 727 gets kTextExecute itself.
        if (LPCSTR caption = GetTemplateCaption(static_cast<int>(dialogTemplate.viewId), static_cast<int>(entry.id)))
            entry.caption = caption;
    }
}

void PlaceHelpTextBox(DialogTemplate& dialogTemplate, POINT origin)
{
    if (!dialogTemplate.controls)
        return;
    for (DWORD i = 0; i < dialogTemplate.controlCount; ++i) {
        DialogControl& entry = dialogTemplate.controls[i];
        if (static_cast<int>(entry.id) == kHelpTextBoxId) {
            // The place is set, not shifted, so a second call with the same origin changes
            // nothing. The loop does not stop here, so each control with this id is moved.
            entry.x = origin.x + kHelpTextBoxInset;
            entry.y = origin.y + kHelpTextBoxInset;
        }
    }
}

// The ten sub-items of the information item appear here again, with the same commands and
// explanations but row 4 instead of 5, so an edit to one table belongs in the other too. Command
// ids must stay unique, or FindStaticMenuItem would never reach the later item.
const MenuItem kStaticMenuItems[kStaticMenuItemCount] = {
    Item(kTableMenuRow, "遊戲教學", 11035, 8384),
    Item(kTableMenuRow, "用語辭典", 11036, 8383),
    Item(kTableMenuRow, "疑難排解", 11037, 8386),
    Item(kTableMenuRow, kTextVersionInformation, 11038, 8385),
    Item(kTableMenuRow, "儲存", 11003, 8269),
    Item(kTableMenuRow, "載入", 11004, 8270),
    Item(kTableMenuRow, "設定環境", 11005, 8096),
    Item(kTableMenuRow, "初始設定", 11006, 8111),
    Item(kTableMenuRow, "結束遊戲", 11007, 8066),
    Item(kTableMenuRow, kLabelAllTitles, 11020, 8287),
    Item(kTableMenuRow, kLabelAllPersons, 11021, 8279),
    Item(kTableMenuRow, kLabelAllCities, 11022, 8280),
    Item(kTableMenuRow, kLabelAllForces, 11023, 8281),
    Item(kTableMenuRow, kLabelAllUnits, 11024, 8282),
    Item(kTableMenuRow, kLabelAllCorps, 11025, 8366),
    Item(kTableMenuRow, kLabelAllRegions, 11026, 8367),
    Item(kTableMenuRow, kLabelAllItems, 11027, 8283),
    Item(kTableMenuRow, kLabelProgressLog, 11028, 8405),
    Item(kTableMenuRow, kLabelInformation, 11001, 8261),
    Item(6, "進行", 11008, 8253),
    Item(kTableMenuRow, kLabelChronicle, 11029, 8537),
    Item(kTableMenuRow, "編輯武將", 11060, 8547),
    Item(kTableMenuRow, "編輯都市", 11061, 8549),
    Item(kTableMenuRow, "編輯軍團", 11062, 8548),
    Item(kTableMenuRow, "編輯設施", 11063, 8550),
    Item(kTableMenuRow, "編輯障礙物", 11064, 8551),
    Item(kTableMenuRow, "ＶＸ設定", 11012, 8552),
    Item(kTableMenuRow, "都市情報", 11040, 8271),
    Item(kTableMenuRow, "都市武將", 11041, 8272),
    Item(kTableMenuRow, "地域情報", 11042, 8368),
    Item(kTableMenuRow, "地域武將", 11043, 8370),
    Item(kTableMenuRow, "部隊情報", 11044, 8273),
    Item(kTableMenuRow, "部隊武將", 11045, 8274),
    Item(kTableMenuRow, "勢力情報", 11046, 8275),
    Item(kTableMenuRow, "勢力武將", 11047, 8276),
    Item(kTableMenuRow, "軍團情報", 11048, 8277),
    Item(kTableMenuRow, "軍團武將", 11049, 8278),
    Item(kTableMenuRow, "勢力爵位", 11050, 8431),
    Item(kTableMenuRow, "勢力兵法", 11051, 8432),
    Item(kTableMenuRow, "勢力陣形", 11052, 8433),
    Item(kTableMenuRow, "勢力船", 11053, 8434),
};

// This parent carries the sub-items. It shares its label and explanation with command 11001, but
// its own command is -1 and it stands outside kStaticMenuItems, so FindStaticMenuItem does not
// find it.
const MenuItem kInfoMenuItem {
    kTableMenuRow, kLabelInformation, -1, 8261, kInfoSubItemList, kInfoSubItemCount, nullptr, 0, 0};

const MenuItem* FindStaticMenuItem(int commandId)
{
    // Command 11020 gives the row 4 item, not the sub-item with the same command; -1 gives null.
    for (const MenuItem& item : kStaticMenuItems)
        if (item.commandId == commandId)
            return &item;
    return nullptr;
}
