// A registered person: an officer the user made with the new-officer screen.
// The 100 records live beside the person table, are kept in the
// registered-persons file and are copied into the world persons 700..799
// when a game starts. One record can be exported to an officer file and
// imported again.
#pragma once

#include "world/records/PersonData.h"

class CTourokuPersonData : public CPersonData {
    DECLARE_DYNAMIC(CTourokuPersonData)
public:
    // The record in the registered-persons file; the officer export file adds
    // one padding byte behind it.
    static constexpr int kRecordSize = 231;
    static constexpr int kExportRecordSize = kRecordSize + 1;
    static constexpr DWORD kExportMagic = 0x39221211;
    static constexpr int kExportFileSize = 4 + kExportRecordSize;
    // The narration that refuses an export for want of space.
    static constexpr DWORD kMessageExportDiskFull = 7562;
    // Person indexes of 850 and above in a record mean none.
    static constexpr int kFirstForeignIndex = 850;

    CTourokuPersonData();

    // --- person slots
    BOOL IsValid() const override;
    void Clear() override;
    int GetPersonIndex() const override { return GetIndex() == -1 ? -1 : GetIndex() + 700; }
    CString GetBiography() const override;
    void GetBiographyString(CString& text) const override { text = GetBiography(); }
    // Keeps this record's kind and index; the origin class, model person and
    // biography come along when the source is a registered person too.
    void CopyFrom(const CPersonData& other) override;
    void Erase() override { ResetToIndex(GetIndex()); }

    // Clear; index i; person number i + 800; face number i + 686; the four
    // name ids i + 700 (so the name texts stay those of the record).
    void ResetToIndex(int index);
    // The world person at GetPersonIndex().
    CPersonData* GetPersonData() const;
    // Copies the record into that world person, which keeps its own kind and
    // index; the biography goes to the world's biography store.
    void CopyToWorld() const;

    int GetOriginClass() const { return m_originClass; }
    void SetOriginClassValue(int value) { m_originClass = value; }
    // From the two answers of the new-officer questions.
    void SetOriginClass(int a, int b);
    int GetModelPerson() const { return m_modelPerson; }
    // 850 and above (and negatives) store none.
    void SetModelPerson(int index);
    const char* GetBiographyText() const { return m_biography; }
    // Copies a zero-ended text, cut to the field.
    void SetBiography(const char* text);

    // The record layout of the registered-persons file. ReadRecord answers
    // false and changes nothing when fewer than kRecordSize bytes remain.
    bool ReadRecord(ByteCursor& cursor, int index);
    void WriteRecord(ByteCursor& cursor) const;

    // The officer export file: the magic, the record and a padding byte.
    // Import answers 1 and changes the record only for a complete file
    // with the magic; index -1 keeps the record's own index.
    int ImportFile(const char* path, bool copyToWorld, int index);
    int ExportFile() const;
    // The path of this record's export file: "%s%s.R7P" of the family and
    // given names in the registered-person folder, as a safe file name.
    bool GetExportPath(char* out, size_t size) const;

private:
    int m_originClass;
    int m_modelPerson;
    char m_biography[kBiographySize];
};

// The personality from the two answers of the new-officer questions.
int PersonalityFromAnswers(int a, int b);
void SetPersonalityFrom(CPersonData& person, int a, int b);
