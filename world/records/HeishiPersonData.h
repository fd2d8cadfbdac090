// Guidance trainees and the biographies of generated persons.
//
// A trainee is a person the player's force trains through the guidance
// feature (8 records); once finished he enters the world as a new person in
// a free slot 800..849. Each of the 50 biography records holds only the text
// of the generated person 800 + its index.
#pragma once

#include "world/records/PersonData.h"

class CUserHeishiPersonData : public CPersonData {
    DECLARE_DYNAMIC(CUserHeishiPersonData)
public:
    static constexpr int kNoLink = 0xFFFF;
    static constexpr int kValueBytes = 12;
    static constexpr int kEpisodeSlots = 3;
    static constexpr int kNoForce = 255;
    static constexpr int kTraineeSaveFormSize = CPersonData::kSaveFormSize + 64; // 176
    // The value bytes: abilities at the start (0..3, leadership, war,
    // intelligence, politics), their targets (4..7), the guidance policy (8).
    static constexpr int kStartValue = 0;
    static constexpr int kTargetValue = 4;
    static constexpr int kPolicyValue = 8;
    // The state byte.
    static constexpr int kStateTraining = 1;
    static constexpr int kStateFinished = 2;

    CUserHeishiPersonData();

    void Clear() override;
    int GetPersonIndex() const override { return GetIndex() == -1 ? -1 : GetIndex() + 800; }
    // Keeps this record's kind and index.
    void CopyFrom(const CPersonData& other) override;
    void Erase() override { ResetToIndex(GetIndex()); }

    // Clear; index i; person number i + 900; face number i + 786; the four
    // name ids i + 800.
    void ResetToIndex(int index);

    // The linked world persons; null for none or a person that is not valid.
    CPersonData* GetLinkA() const { return LinkedPerson(m_linkA); }
    CPersonData* GetLinkB() const { return LinkedPerson(m_linkB); }
    CPersonData* GetLinkC() const { return LinkedPerson(m_linkC); }
    int GetLinkIndexA() const { return m_linkA; }
    int GetLinkIndexB() const { return m_linkB; }
    int GetLinkIndexC() const { return m_linkC; }
    void SetLinks(int a, int b, int c);

    // Value byte i (0..11); 0 outside.
    int GetValue(int i) const { return i >= 0 && i < kValueBytes ? m_values[i] : 0; }
    void SetValue(int i, int value);

    // Up to three nonzero episode numbers, no repeats.
    int GetEpisode(int k) const { return k >= 0 && k < kEpisodeSlots ? m_episodes[k] : 0; }
    // Puts v into the first empty place (nothing for 0, a repeat or a full set).
    void AddEpisode(int v);
    bool HasEpisode(int v) const;

    int GetGuidanceValue() const { return m_guidance; }
    void SetGuidanceValue(int value) { m_guidance = static_cast<BYTE>(value); }
    int GetTrainingState() const { return m_state; }
    void SetTrainingState(int state) { m_state = static_cast<BYTE>(state); }
    int GetTrainingForceIndex() const { return m_forceIndex == kNoForce ? -1 : m_forceIndex; }
    void SetTrainingForceIndex(int index) { m_forceIndex = static_cast<BYTE>(index < 0 ? kNoForce : index); }
    // The force that trains him; null for none.
    CForceData* GetTrainingForce() const;

    // The save form (the person's save form and 64 bytes). ReadSave answers
    // false and changes nothing when fewer than kTraineeSaveFormSize bytes remain.
    bool ReadSave(ByteCursor& cursor, int index);
    void WriteSave(ByteCursor& cursor) const;

private:
    static CPersonData* LinkedPerson(int index);

    int m_linkA;
    int m_linkB;
    int m_linkC;
    BYTE m_values[kValueBytes];
    BYTE m_episodes[kEpisodeSlots];
    BYTE m_guidance;
    BYTE m_state;
    BYTE m_forceIndex;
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
