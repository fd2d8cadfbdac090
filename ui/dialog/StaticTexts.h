// The fixed words of the dialogs and menus, each held once: the dialog
// templates' control captions and the menu item records point at these
// texts, so one text serves every place that shows it. The captions are
// bound to the templates by template and control id.
#pragma once

#include "framework/view/Dialog.h"

// Shared captions.
extern const char kTextExecute[]; // "執行"
extern const char kTextCancel[]; // "中止"
extern const char kTextClose[]; // "關閉"
extern const char kTextYes[]; // "是"
extern const char kTextNo[]; // "否"
extern const char kTextOn[]; // "ON"
extern const char kTextOff[]; // "OFF"
extern const char kTextShow[]; // "顯示"
extern const char kTextHide[]; // "不顯示"
extern const char kTextSummary[]; // "要約"
extern const char kTextDetail[]; // "詳細"
extern const char kTextHave[]; // "有"
extern const char kTextHaveNot[]; // "無"
// The two addresses of the about box's link buttons (its first and second).
extern const char kTextFirstWebAddress[];
extern const char kTextSecondWebAddress[];
// The about box's title (also the label of its menu item), version and notices.
extern const char kTextVersionInformation[]; // "版本情報"
extern const char kTextVersion[];
constexpr int kAboutNoticeCount = 3;
extern const char* const kTextAboutNotices[kAboutNoticeCount];

// A caption of one control of one template.
struct TemplateCaption {
    int templateId;
    int controlId;
    LPCSTR caption;
};
constexpr int kTemplateCaptionCount = 48;
extern const TemplateCaption kTemplateCaptions[kTemplateCaptionCount];

// The caption of a control of a template; null when the table has none.
LPCSTR GetTemplateCaption(int templateId, int controlId);
// Gives every control the table lists for the template (by its view id) its
// caption; the others keep theirs.
void BindTemplateCaptions(DialogTemplate& dialogTemplate);

// The help and glossary dialogs' page-text origins; their text box (control
// 1100) sits 4 pixels right of and below the origin.
constexpr POINT kHelpPageOrigin {32, 112};
constexpr POINT kGlossaryPageOrigin {168, 112};
constexpr int kHelpTextBoxId = 1100;
constexpr int kHelpTextBoxInset = 4;
// Places the text box of a help template at the origin plus the inset.
void PlaceHelpTextBox(DialogTemplate& dialogTemplate, POINT origin);

// A menu item: the style row of its parts button, its label, the command it
// chooses (-1: it only opens its sub-items), the message of its
// explanation (-1 none), its sub-items and an optional icon in its button.
struct MenuItem {
    int styleRow;
    LPCSTR label;
    int commandId;
    int explanationId;
    const MenuItem* const* subItems;
    int subItemCount;
    CDIB* icon;
    int iconX;
    int iconY;
};
constexpr int kStaticMenuItemCount = 41;
// The menu items of the function menus, with their labels.
extern const MenuItem kStaticMenuItems[kStaticMenuItemCount];
// The information item: ten sub-items, no command of its own.
extern const MenuItem kInfoMenuItem;
// The static item that chooses the command; null when none.
const MenuItem* FindStaticMenuItem(int commandId);
