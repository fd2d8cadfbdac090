// The program's answers to the start-up controller's screens.
#include "panels/edit/EditPersonDlg.h"
#include "panels/list/ListKinds.h"
#include "startup/FaceChoiceDlg.h"
#include "startup/ForceMenuDlg.h"
#include "startup/NewForceDlg.h"
#include "startup/NewOfficerMenuDlg.h"
#include "startup/NewOfficerSheetDlg.h"
#include "startup/SaveLoadDlg.h"
#include "startup/SelectScenarioDlg.h"
#include "startup/StartupMainDlg.h"
#include "startup/StartupSettingsDlg.h"
#include "startup/StartupTask.h"
#include "startup/TrialStoryDlg.h"
#include "startup/TutorialDlg.h"
#include "startup/BGMDlg.h"
#include "startup/GalleryDlg.h"
#include "world/lists/PersonList.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kEditorTitle = 8483;
// The list options of a browse loop that reopens the list after each edit.
constexpr int kBrowseOptions
    = CVornListDlg::kApplySingleChoice | CVornListDlg::kApplyKeepState | CVornListDlg::kApplyCloseMode;

class CProgramStartupScreens : public IStartupScreens {
public:
    int RunMainMenu(BOOL galleryEnabled) override { return RunStartupMainDlg(galleryEnabled); }
    int RunLoad() override { return RunLoadDlg(); }
    int RunTutorial() override { return RunTutorialDlg(); }
    int RunTrialStories() override { return RunSelectTrialStoryDlg(); }
    int RunTrialStoryStage(int chapter) override { return RunTrialStoryStageDlg(chapter); }
    int RunGallery() override { return RunGalleryDlg(); }
    int RunMusicRoom() override { return RunBGMDlg(); }
    int RunNewOfficerMenu() override { return ::RunNewOfficerMenu(); }
    int RunFaceChoice(bool male) override { return ::RunFaceChoice(male); }
    int RunNewOfficerSheet(int officer, int mode) override { return ::RunNewOfficerSheet(officer, mode); }
    int RunScenarioChoice() override { return RunSelectScenarioDlg(); }
    int RunForceMenu(int& applyEdits) override
    {
        CForceMenuDlg menu(applyEdits);
        menu.DoModal();
        applyEdits = menu.GetApplyEdits();
        return menu.GetResult();
    }
    int RunNewForce() override { return RunNewForceMaking(); }
    int RunEnvironment() override { return RunStartupEnvDlg(); }
    int RunExpertSettings(int values[5], int& sixth) override
    {
        int all[kBonusCount];
        for (int i = 0; i < 5; ++i)
            all[i] = values[i];
        all[5] = sixth;
        const int result = RunSetExpertDlg(all);
        for (int i = 0; i < 5; ++i)
            values[i] = all[i];
        sixth = all[5];
        return result;
    }
    int RunConfirmation() override { return RunStartupAllOKDlg(); }
    void ResetOfficerEditorList() override { CPersonListDlg::ResetViewState(); }
    // The person list over the copies on the 編輯 page, the edited count as
    // the reset button's state, a question before closing. It browses: it
    // reopens where it stood and a clicked row ends it with that row, so
    // that only 決定 accepts the copies.
    int RunOfficerEditorList(CPersonList& copies, int preselect, int editedCount, int& chosen) override
    {
        CPersonListDlg list(&copies, 1, kEditorTitle, 0, &kPersonPageEdit, editedCount);
        list.SetCancelAsks(true);
        list.ApplyOptions(kBrowseOptions | CVornListDlg::kApplyPickReturnsRow, nullptr);
        if (preselect >= 0)
            for (int i = 0; i < copies.GetCount(); ++i)
                if (auto* copy = static_cast<CPersonData*>(copies.GetAtIndex(i));
                    copy->GetPersonIndex() == preselect) {
                    CPersonList marked;
                    marked.Add(copy);
                    list.MarkRows(marked, 1, false);
                }
        const int result = list.DoModal();
        // The clicked row is the list's current one: the person marked from
        // the last edit may still be selected beside it.
        const bool clicked
            = result >= CGameListDlg::kFirstRow && result < CGameListDlg::kFirstRow + CGameListDlg::kRows;
        CPersonList selected;
        chosen = list.GetRows(selected, clicked ? 0 : 1) > 0
            ? static_cast<CPersonData*>(selected.GetAtIndex(0))->GetPersonIndex()
            : -1;
        return result;
    }
    // The editor on the chosen copy, with the copies to page through;
    // answers the person it showed last.
    int RunPersonEditor(int chosen, CPersonList& copies) override
    {
        for (int i = 0; i < copies.GetCount(); ++i) {
            auto* copy = static_cast<CPersonData*>(copies.GetAtIndex(i));
            if (copy->GetPersonIndex() != chosen)
                continue;
            CEditPersonDlg editor(copy, &copies, TRUE);
            editor.DoModal();
            CPersonData* shown = editor.GetEditedPerson();
            return shown ? shown->GetPersonIndex() : chosen;
        }
        return chosen;
    }
};

} // namespace

IStartupScreens& GetProgramStartupScreens()
{
    static CProgramStartupScreens screens;
    return screens;
}
