#include "startup/StartupText.h"

namespace {

// 40..45: the two special officers' names (the first one's family and given
// name, a blank, the second one's family name and two accepted spellings of
// his given name).
constexpr LPCSTR kTexts[kStartupTextCount] = {"選擇劇本", "%d年　%s", "勢力數%2d/%d", "登場武將數%4d/%d",
    "%3d/%3d", "所在", "去除", "所持%d", "容貌", "相性", "取消", "變更", "創作新武將", " ", "人名", "信念", "性格",
    "列傳", "１８４年", "２００年", "２１９年", "２３４年", "２６３年", "死亡", "沒有新武將資料的空間。",
    "您真的要刪除嗎？", "您要跳過初始設定嗎？", "在Ver.C上未裝載。", "尚未觀看事件。", "要以該君主檢視結尾嗎？",
    "下一曲", "停止", "載入", "儲存", "%2d:未使用", "一般", "if", "事件錄", "人遊戲", " ", "司馬", "明遠", " ",
    "歐陽", "清風", "清楓", "歲", "備註", "劇本", "追加", "～", "新勢力%s", "輸入列傳", "創作"};

} // namespace

LPCSTR GetStartupText(int index)
{
    return index >= 0 && index < kStartupTextCount ? kTexts[index] : "";
}
