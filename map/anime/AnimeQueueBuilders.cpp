// The builders of the animation queue: each makes its records in the arena,
// fills them and appends them. A builder whose record cannot be made appends
// nothing; the world keeps the change game logic has made.
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/ground/MapGrid.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// --- messages and texts ------------------------------------------------------------------

POSITION CAnimeQueue::AppendMessage(
    LPCSTR text, LPCSTR speakerName, int picture, int sound, int music, int namePlate, LPCSTR secondName)
{
    // Needs a test even after new: the arena has a fixed size, and AllocAnimeRecord answers null
    // when the request does not fit into what is left.
    auto* record = new CAnimeMessageData;
    if (!record)
        return nullptr;
    // The picture kind goes in as -1, so Show decides by the picture number alone: 0 or more plays
    // as a speech, a negative number as a narration.
    record->SetText(text, speakerName, picture, sound, music, namePlate, -1, secondName);
    return Append(record);
}

POSITION CAnimeQueue::AppendNarration(LPCSTR text, int sound, int music)
{
    // No speaker and picture -1 lead Show to ShowNarration, a branch that also receives the music.
    return AppendMessage(text, nullptr, -1, sound, music, 0, nullptr);
}

POSITION CAnimeQueue::AppendStillNarration(LPCSTR text, int picture, int pictureKind, int sound, int music)
{
    auto* record = new CAnimeMessageData;
    if (!record)
        return nullptr;
    // The picture kind sets this apart from AppendNarration: Show tests it first, and any value
    // but -1 brings up the still picture. With -1 the record would play as a speech or a plain
    // narration, depending on the picture number.
    record->SetText(text, nullptr, picture, sound, music, 0, pictureKind, nullptr);
    return Append(record);
}

POSITION CAnimeQueue::AppendSpeechByName(
    LPCSTR speakerName, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName)
{
    // The face number travels in the picture field and must be 0 or more; a negative one plays as
    // a narration without the speaker's name. The music is -1 because the speech branch of Show
    // passes no music on.
    return AppendMessage(text, speakerName, face, sound, -1, namePlate, secondName);
}

POSITION CAnimeQueue::AppendOfficerSpeech(
    CPersonData* person, LPCSTR text, int sound, int namePlate, BOOL withForceName)
{
    if (!person)
        return nullptr;
    // Stays empty unless the name was asked for and the officer's force is valid; an empty name is
    // then passed on as null. The local string may die on return, because SetText copies the
    // characters into the record.
    CString forceName;
    const CForceData* force = person->GetForce();
    if (withForceName && IsGameObjectValid(force))
        forceName = force->GetName();
    return AppendSpeechByName(person->GetFullName(), person->GetFaceNumber(), text, sound, namePlate,
        forceName.IsEmpty() ? nullptr : static_cast<LPCSTR>(forceName));
}

POSITION CAnimeQueue::AppendMapMessage(
    LPCSTR text, CPersonData* speaker, CGameData* anchor, int colour, int delay, int style)
{
    if (!speaker)
        return nullptr;
    // Colour -1 asks for the colour of the speaker's force and stays -1 when that force is not
    // valid. Any other value is taken as given.
    if (colour == -1) {
        const CForceData* force = speaker->GetForce();
        if (IsGameObjectValid(force))
            colour = force->GetColor();
    }
    // An anchor that does not cast to a map object leaves the point at -1, -1 and the id at -1.
    // Otherwise the pixel centre of its square is worked out now, so a later move of the anchor
    // does not change the stored point.
    POINT point {-1, -1};
    int anchorId = -1;
    if (auto* object = DowncastGameObject<CMapObjectData>(anchor)) {
        const POINT square = object->GetSquarePosition();
        point = MapSquareCenterToPixel(square.x, square.y);
        anchorId = GetAnimeObjectId(object);
    }
    auto* record = new CAnimeMapMessageData;
    if (!record)
        return nullptr;
    record->SetText(speaker->GetId(), text, speaker->GetFullName(), speaker->GetFaceNumber(), colour, style, point,
        anchorId, delay);
    return Append(record);
}

POSITION CAnimeQueue::AppendLog(LPCSTR text, int level, CSquareData* square, CGameData* force)
{
    // Without a valid square there is no position to store, so nothing is recorded. The message
    // log does not get the line either, since SetText is what adds it there.
    if (!IsGameObjectValid(square))
        return nullptr;
    auto* record = new CAnimeLogData;
    if (!record)
        return nullptr;
    // Squares are numbered row by row, so the remainder is the column and the quotient the row:
    // with a width of 200, index 1005 gives x 5, y 5.
    const int index = square->GetIndex();
    const int width = GetMapWidth();
    // The colour comes from the force only when the object is valid and IsPlayerForce holds; in
    // the other cases the line carries -1.
    const CForceData* owner = IsGameObjectValid(force) && force->IsPlayerForce() ? force->GetForce() : nullptr;
    const int colour = owner ? owner->GetColor() : -1;
    record->SetText(text, level, index % width, index / width, colour);
    return Append(record);
}

POSITION CAnimeQueue::AppendMissions(CUnitList& units)
{
    auto* record = new CAnimeMissionData;
    if (!record)
        return nullptr;
    // SetUnits copies names, colours and positions at this moment, so the panel later shows the
    // units as they were when queued.
    record->SetUnits(units);
    return Append(record);
}

// --- units, facilities and their map state --------------------------------------------------

POSITION CAnimeQueue::AppendUnitState(CUnitData* unit)
{
    // A garrisoned unit is recorded through its base. This test has to come first, or the unit
    // would get a record of its own below.
    if (unit && unit->IsGarrison())
        return AppendBuildingRefresh(unit->GetBase());
    if (IsGameObjectValid(unit)) {
        auto* record = new CAnimeUnitData;
        if (!record)
            return nullptr;
        record->Capture(unit);
        return Append(record);
    }
    // Shows nothing when it plays.
    return AppendHideUnit(nullptr, nullptr);
}

POSITION CAnimeQueue::AppendBuildingRefresh(CGameData* facility)
{
    auto* building = DowncastGameObject<CChiikiBuildingData>(facility);
    // An object that is no CChiikiBuildingData, or whose fixed building is missing or invalid,
    // gets a hide record without a cause in place of a capture.
    if (!building || !building->GetFixedBuilding() || !building->GetFixedBuilding()->IsValid())
        return AppendHideBuilding(facility, nullptr);
    auto* record = new CAnimeBuildingData;
    if (!record)
        return nullptr;
    record->Capture(building, 1);
    return Append(record);
}

POSITION CAnimeQueue::AppendBuildingState(CGameData* facility)
{
    auto* record = new CAnimeBuildingData;
    if (!record)
        return nullptr;
    // Captures with 0 where AppendBuildingRefresh uses 1, and takes the facility as it is: there
    // is no switch to a hide record here.
    record->Capture(facility, 0);
    return Append(record);
}

POSITION CAnimeQueue::AppendHideUnit(CGameData* unit, CGameData* cause)
{
    auto* record = new CAnimeHideUnitData;
    if (!record)
        return nullptr;
    // AppendUnitState passes null for both objects, so SetObjects has to accept nulls.
    record->SetObjects(unit, cause);
    return Append(record);
}

POSITION CAnimeQueue::AppendHideBuilding(CGameData* facility, CGameData* cause)
{
    auto* record = new CAnimeHideBuildingData;
    if (!record)
        return nullptr;
    record->SetObjects(facility, cause);
    return Append(record);
}

POSITION CAnimeQueue::AppendMove(int x, int y, CUnitData* unit)
{
    auto* record = new CAnimeIdouData;
    if (!record)
        return nullptr;
    POINT target {x, y};
    // Converts the point in place, so it must run before SetMove: the record stores picture
    // coordinates, not the fifths of a square that the caller gives.
    MapPointToMapPicture(target);
    record->SetMove(target, unit);
    return Append(record);
}

void CAnimeQueue::AppendMapSnapshot()
{
    const CGameProgress& progress = GetGameProgress();
    // The date is packed with the year in the high half, then the month, then the day: year 1560,
    // month 5, day 11 gives 0x0618050B. It is appended first and so plays before the units and
    // facilities.
    AppendNotify(kNotifyDate,
        (static_cast<DWORD>(progress.GetYear()) << 16) | (static_cast<DWORD>(progress.GetMonth()) << 8)
            | static_cast<DWORD>(progress.GetDay()));
    CUnitList units;
    units.FillWhere(CUnitList::IsOnFieldOrder);
    // The list is local and is emptied as it is walked. A garrisoned unit in it yields a refresh
    // of its base, through AppendUnitState.
    while (CGameData* unit = units.RemoveHead())
        if (IsGameObjectValid(unit))
            AppendUnitState(static_cast<CUnitData*>(unit));
    CChiikiBuildingList facilities;
    facilities.FillAll();
    while (CGameData* record = facilities.RemoveHead()) {
        auto* facility = static_cast<CChiikiBuildingData*>(record);
        // A vacant facility gets a record only while it is under construction, so the other vacant
        // ones take no arena space.
        if (!facility->IsVacant() || facility->IsUnderConstruction())
            AppendBuildingRefresh(facility);
    }
}

POSITION CAnimeQueue::AppendEncounter(CGameData* unit, CGameData* other)
{
    auto* record = new CAnimeUnitEncounter;
    if (!record)
        return nullptr;
    record->SetObjects(unit, other);
    return Append(record);
}

// --- attacks and actions ----------------------------------------------------------------------

POSITION CAnimeQueue::AppendAttack(CGameData* attacker, CGameData* target, int kind)
{
    // Kind 2 has a record type of its own, set up with a route; the kind itself is not stored
    // there. The other kinds share CAnimeKougekiData, which keeps the kind as its value.
    if (kind == 2) {
        auto* record = new CAnimeRakusekiKougekiData;
        if (!record)
            return nullptr;
        record->SetRoute(attacker, target);
        return Append(record);
    }
    auto* record = new CAnimeKougekiData;
    if (!record)
        return nullptr;
    record->SetObjectsAndValue(attacker, target, kind);
    return Append(record);
}

POSITION CAnimeQueue::AppendDestroy(CGameData* attacker, CGameData* target, int kind)
{
    auto* record = new CAnimeHakaiData;
    if (!record)
        return nullptr;
    // Unlike AppendAttack, this puts every kind, 2 included, into the same record type.
    record->SetObjectsAndValue(attacker, target, kind);
    return Append(record);
}

POSITION CAnimeQueue::AppendWork(CGameData* unit, CGameData* target, int kind)
{
    auto* record = new CAnimeKousakuData;
    if (!record)
        return nullptr;
    record->SetObjectsAndValue(unit, target, kind);
    return Append(record);
}

POSITION CAnimeQueue::AppendDuel(CGameData* first, CGameData* second, CIkkiScript* script)
{
    auto* record = new CAnimeIkkiData;
    if (!record) {
        // No record exists to take the script over, and the caller has already given it up, so it
        // would leak without this.
        delete script;
        return nullptr;
    }
    record->SetDuel(first, second, script);
    return Append(record);
}

POSITION CAnimeQueue::AppendZoomIn(CGameData* attacker, CGameData* defender, int battle, int value1, int value2,
    BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4)
{
    // The zoom-in record must stand in front of its battle's records: when it plays, RunAnimeQueue
    // moves what follows into the sub-list. The caller therefore has to append the battle's
    // records next and close them with AppendBattleEnd.
    POSITION last = nullptr;
    if (auto* record = new CAnimeZoomInData) {
        record->SetBattle(attacker, defender, battle, value1, value2, flag1, flag2, flag3, flag4);
        last = Append(record);
    }
    // These three open the sub-list, in this order. The answer moves on only when a record was
    // made, so it is the position of the last one that fitted, normally that of code 16.
    for (int code : {kNotifyBattle14, kNotifyBattle15, kNotifyBattle16})
        if (POSITION pos = AppendNotify(code, 0))
            last = pos;
    return last;
}

POSITION CAnimeQueue::AppendBattleMarker17()
{
    return AppendNotify(kNotifyBattle17, 0);
}

POSITION CAnimeQueue::AppendBattleMarker18()
{
    return AppendNotify(kNotifyBattle18, 0);
}

POSITION CAnimeQueue::AppendBattleEnd()
{
    // MoveUntil moves this record as well and stops behind it, so whatever is appended later stays
    // in the main queue and plays after the battle.
    return AppendNotify(kNotifyBattleEnd, 0);
}

// --- effects -----------------------------------------------------------------------------------

POSITION CAnimeQueue::AppendSubjectTacticEffect(CGameData* subject, CGameData* second)
{
    auto* record = new CAnimeMapHeihouEffect;
    if (!record)
        return nullptr;
    record->SetObjectsAndEffect(subject, second, CAnimeMapHeihouEffect::kSubjectEffect);
    return Append(record);
}

POSITION CAnimeQueue::AppendTacticEffects(CGameData* subject, CGameDataList& objects, int tactic)
{
    POSITION last = nullptr;
    for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the record is made, so the continue below skips just this
        // object and cannot repeat it. Three objects normally give three records and the position
        // of the third; an empty list answers null.
        CGameData* object = CGameDataList::GetNext(pos);
        auto* record = new CAnimeMapHeihouEffect;
        if (!record)
            continue;
        record->SetTactic(subject, object, tactic);
        last = Append(record);
    }
    return last;
}

POSITION CAnimeQueue::AppendEffectForEach(CGameData* subject, CGameDataList& objects, int effect)
{
    POSITION last = nullptr;
    for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;) {
        CGameData* object = CGameDataList::GetNext(pos);
        auto* record = new CAnimeMapHeihouEffect;
        if (!record)
            continue;
        // The walk is that of AppendTacticEffects, but the effect number is stored directly
        // instead of a tactic being handed to SetTactic.
        record->SetObjectsAndEffect(subject, object, effect);
        last = Append(record);
    }
    return last;
}

POSITION CAnimeQueue::AppendDisasterEffect(CGameData* subject, CGameData* second, int effect)
{
    auto* record = new CAnimeDynamicEffect;
    if (!record)
        return nullptr;
    record->SetObjectsAndEffect(subject, second, effect);
    return Append(record);
}

POSITION CAnimeQueue::AppendDamage(CGameData* subject, CGameData* second, const int values[6])
{
    auto* record = new CAnimeMapDamageData;
    if (!record)
        return nullptr;
    // The 6 in the signature is not enforced, since an array parameter is a plain pointer: the
    // caller has to supply all six values.
    record->SetValues(subject, second, values);
    return Append(record);
}

POSITION CAnimeQueue::AppendDemo(CGameData* facility, int demonstration)
{
    auto* record = new CAnimeMeireiDemo;
    if (!record)
        return nullptr;
    record->SetDemo(facility, demonstration);
    return Append(record);
}

POSITION CAnimeQueue::AppendPointMark(int x, int y)
{
    auto* record = new CAnimePointData;
    if (!record)
        return nullptr;
    // Mode 1 shows the marker, and effect 2 sounds at the centre of the square. Here x and y count
    // whole squares, not the fifths that AppendMove takes.
    record->Set(1, POINT {x, y}, 2);
    return Append(record);
}

// --- notifications -------------------------------------------------------------------------------

POSITION CAnimeQueue::AppendNotify(int code, DWORD value)
{
    auto* record = new CAnimeNotifyData;
    if (!record)
        return nullptr;
    // The value is a bare 32-bit number whose meaning depends on the code, so what a builder packs
    // must match what CAnimeNotifyData::Execute unpacks.
    record->Set(code, value);
    return Append(record);
}

POSITION CAnimeQueue::AppendExecutionBanner()
{
    return AppendNotify(kNotifyExecutionBanner, 0);
}

POSITION CAnimeQueue::AppendMarker2()
{
    return AppendNotify(kNotifyFieldOrdersDone, 0);
}

POSITION CAnimeQueue::AppendUnitStep()
{
    // Its Execute answers kAnimeRunUnitStep, which ends the loop in RunAnimeQueue; the records
    // behind it stay queued for a later call.
    return AppendNotify(kNotifyUnitStep, 0);
}

POSITION CAnimeQueue::AppendMarker4()
{
    return AppendNotify(kNotifyDailyPassStart, 0);
}

POSITION CAnimeQueue::AppendMarker5()
{
    return AppendNotify(kNotifyDailyPassEnd, 0);
}

POSITION CAnimeQueue::AppendYield()
{
    // Splits the playback: the records behind this one wait for the next call of RunAnimeQueue.
    return AppendNotify(kNotifyYield, 0);
}

POSITION CAnimeQueue::AppendCenterOn(int x, int y)
{
    // The y coordinate fills the high half and x the low half: x 300, y 200 gives 0x00C8012C.
    // Without the mask a negative x would set the high bits too and spoil y.
    return AppendNotify(kNotifyCenterOn, ((static_cast<DWORD>(y) & 0xFFFF) << 16) | (static_cast<DWORD>(x) & 0xFFFF));
}

POSITION CAnimeQueue::AppendMovie(int movie)
{
    return AppendNotify(kNotifyMovie, static_cast<DWORD>(movie));
}

POSITION CAnimeQueue::AppendMusic(int music)
{
    return AppendNotify(kNotifyMusic, static_cast<DWORD>(music));
}

POSITION CAnimeQueue::AppendSoundHold(int silence)
{
    return AppendNotify(kNotifySoundHold, static_cast<DWORD>(silence));
}

POSITION CAnimeQueue::AppendOverviewRebuild()
{
    return AppendNotify(kNotifyOverviewRebuild, 0);
}

POSITION CAnimeQueue::AppendChronicle(CPersonData* person)
{
    // The index is stored because the person is looked up again when the record plays. A null
    // person becomes -1, which comes back as -1 after the casts to DWORD and int.
    return AppendNotify(kNotifyChronicle, static_cast<DWORD>(person ? person->GetIndex() : -1));
}
