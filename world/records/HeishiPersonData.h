// Guidance trainees (the young soldiers) and the biographies of generated
// persons.
//
// A soldier is a person a player's force raises through the guidance
// feature (8 records); once graduated he enters the world as a new person in
// a free slot 800..849. Each of the 50 biography records holds only the text
// of the generated person 800 + its index.
#pragma once

#include "world/records/PersonData.h"

class CUserHeishiPersonData : public CPersonData {
    DECLARE_DYNAMIC(CUserHeishiPersonData)
public:
    static constexpr int kNoLink = 0xFFFF;
    static constexpr int kValueBytes = 12;
    static constexpr int kTalkSlots = 3;
    static constexpr int kNoForce = 255;
    static constexpr int kTraineeSaveFormSize = CPersonData::kSaveFormSize + 64; // 176
    // The stages of a soldier: created and waiting for a guide, under
    // guidance, graduated (he joins the force at the next pass).
    static constexpr int kStageCreated = 0;
    static constexpr int kStageGuided = 1;
    static constexpr int kStageGraduated = 2;
    // State flag bits: the guidance was extended; the soldier is estranged.
    static constexpr int kStateExtended = 1;
    static constexpr int kStateEstranged = 2;

    CUserHeishiPersonData();

    // A record in use (kind 21, an index, not dormant): the guidance feature
    // and the display treat a soldier like any person, his speech showing
    // his face and name and his compatibility measured.
    BOOL IsValid() const override;
    void Clear() override;
    int GetPersonIndex() const override { return GetIndex() == -1 ? -1 : GetIndex() + 800; }
    // Keeps this record's kind and index.
    void CopyFrom(const CPersonData& other) override;
    void Erase() override { ResetToIndex(GetIndex()); }

    // Clear; index i; person number i + 900; face number i + 786; the four
    // name ids i + 800.
    void ResetToIndex(int index);

    // The officer through whom the soldier came to the force, the one who
    // guides him and the one at whose deed he appeared; null for none or a
    // person that is not valid.
    CPersonData* GetIntroducer() const { return LinkedPerson(m_introducer); }
    CPersonData* GetGuide() const { return LinkedPerson(m_guide); }
    CPersonData* GetOriginPerson() const { return LinkedPerson(m_originPerson); }
    // Their person indexes; kNoLink for none.
    int GetIntroducerIndex() const { return m_introducer; }
    int GetGuideIndex() const { return m_guide; }
    int GetOriginPersonIndex() const { return m_originPerson; }
    void SetIntroducerIndex(int index) { m_introducer = index; }
    void SetGuideIndex(int index) { m_guide = index; }
    void SetOriginPersonIndex(int index) { m_originPerson = index; }

    // The abilities (0 leadership, 1 war, 2 intelligence, 3 politics) when
    // he was created, and the highest each may reach; 0 outside 0..3.
    int GetStartAbility(int i) const { return i >= 0 && i < 4 ? m_values[kStartValue + i] : 0; }
    void SetStartAbility(int i, int value);
    int GetPotential(int i) const { return i >= 0 && i < 4 ? m_values[kPotentialValue + i] : 0; }
    void SetPotential(int i, int value);
    // The guidance policy: 0 balanced, 1 strict, 2 in person.
    int GetPolicy() const { return m_values[kPolicyValue]; }
    void SetPolicy(int policy) { m_values[kPolicyValue] = static_cast<BYTE>(policy); }
    // 0..4, lower is better for growth.
    int GetAttitude() const { return m_values[kAttitudeValue]; }
    void SetAttitude(int attitude) { m_values[kAttitudeValue] = static_cast<BYTE>(attitude); }
    int GetTurnsLeft() const { return m_values[kTurnsLeftValue]; }
    void SetTurnsLeft(int turns) { m_values[kTurnsLeftValue] = static_cast<BYTE>(turns); }
    int GetStateFlags() const { return m_values[kStateFlagsValue]; }
    void SetStateFlags(int flags) { m_values[kStateFlagsValue] = static_cast<BYTE>(flags); }
    bool IsExtended() const { return (GetStateFlags() & kStateExtended) != 0; }
    bool IsEstranged() const { return (GetStateFlags() & kStateEstranged) != 0; }
    void SetStateFlag(int flag, bool on) { SetStateFlags(on ? (GetStateFlags() | flag) : (GetStateFlags() & ~flag)); }

    // The talk history: up to three nonzero talk numbers, no repeats, oldest
    // first. GetTalk answers 0 outside 0..2.
    int GetTalk(int k) const { return k >= 0 && k < kTalkSlots ? m_talks[k] : 0; }
    // Puts v into the first empty slot (nothing for 0, a repeat or a full history).
    void AddTalk(int v);
    bool HasTalk(int v) const;
    // The slots in use; the talk before the first empty slot (0 when none).
    int CountTalks() const;
    int GetLastTalk() const;

    // How the soldier appeared (the kind of the notice that made him).
    int GetSoldierKind() const { return m_kind; }
    void SetSoldierKind(int kind) { m_kind = static_cast<BYTE>(kind); }
    int GetStage() const { return m_stage; }
    void SetStage(int stage) { m_stage = static_cast<BYTE>(stage); }
    // The index of the force the soldier belongs to; -1 for none.
    int GetForceSlot() const { return m_forceSlot == kNoForce ? -1 : m_forceSlot; }
    void SetForceSlot(int index) { m_forceSlot = static_cast<BYTE>(index < 0 ? kNoForce : index); }
    // The force record the slot names; null for none.
    CForceData* GetSlotForce() const;

    // The save form (the person's save form and 64 bytes). ReadSave answers
    // false and changes nothing when fewer than kTraineeSaveFormSize bytes remain.
    bool ReadSave(ByteCursor& cursor, int index);
    void WriteSave(ByteCursor& cursor) const;

private:
    // The twelve value bytes: start abilities, potentials, policy, attitude,
    // turns left and state flags.
    static constexpr int kStartValue = 0;
    static constexpr int kPotentialValue = 4;
    static constexpr int kPolicyValue = 8;
    static constexpr int kAttitudeValue = 9;
    static constexpr int kTurnsLeftValue = 10;
    static constexpr int kStateFlagsValue = 11;

    static CPersonData* LinkedPerson(int index);

    int m_introducer;
    int m_guide;
    int m_originPerson;
    BYTE m_values[kValueBytes];
    BYTE m_talks[kTalkSlots];
    BYTE m_kind;
    BYTE m_stage;
    BYTE m_forceSlot;
};

class CHeishiPersonData : public CGameData {
    DECLARE_DYNAMIC(CHeishiPersonData)
public:
    static constexpr int kTextSize = CPersonData::kBiographySize;

    CHeishiPersonData();

    void Clear() override;
    int GetPersonIndex() const { return GetIndex() == -1 ? -1 : GetIndex() + 800; }
    CString GetBiography() const { return CString(m_text); }
    void GetBiographyString(CString& text) const { text = GetBiography(); }
    const char* GetText() const { return m_text; }
    // Copies a zero-ended text, cut to the field.
    void SetText(const char* text);

    // The 152 raw bytes (the last read as the terminator). false and no
    // change when fewer remain.
    bool ReadSave(ByteCursor& cursor, int index);
    void WriteSave(ByteCursor& cursor) const;

private:
    char m_text[kTextSize];
};
