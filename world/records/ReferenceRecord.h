// The common ground of the small reference records that a scenario table
// names from the message files: the two names and the validity rule of all
// of them, the two kept words of the titles (ranks, official titles, state
// titles), and the description and three leading values of the tactics and
// formations. Each record's own fields follow these in its class, so the
// fields keep the order of its record. The helpers for the records' own
// sources (scenario forms, texts, columns) are defined with the other shared
// pieces in ReferenceRecordForms.h.
#pragma once

#include <cstring>

#include "world/records/GameData.h"

class ByteCursor;

// Kind is the record's kind; the names are zero-ended texts of their widths.
template <int Kind, int NameSize, int SecondNameSize> class CNamedReferenceRecord : public CGameData {
public:
    static constexpr int kNameSize = NameSize;
    static constexpr int kSecondNameSize = SecondNameSize;

    BOOL IsValid() const override { return GetKind() == Kind && GetIndex() != -1 && !IsDormant(); }
    // The base clear, the record's kind and empty names.
    void Clear() override
    {
        CGameData::Clear();
        SetKind(Kind);
        std::memset(m_name, 0, sizeof m_name);
        std::memset(m_secondName, 0, sizeof m_secondName);
    }

    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }

protected:
    CNamedReferenceRecord() = default;

    char m_name[NameSize] = {};
    char m_secondName[SecondNameSize] = {};
};

// A rank, an official title or a state title: the names, then two words kept
// from the scenario that no rule reads.
template <int Kind, int NameSize, int SecondNameSize>
class CTitleRecord : public CNamedReferenceRecord<Kind, NameSize, SecondNameSize> {
    using Base = CNamedReferenceRecord<Kind, NameSize, SecondNameSize>;

public:
    void Clear() override
    {
        Base::Clear();
        m_firstWord = m_secondWord = 0;
    }

    int GetFirstWord() const { return m_firstWord; }
    int GetSecondWord() const { return m_secondWord; }

protected:
    CTitleRecord() = default;

    // The scenario form from the record's own number on: the kind, the index
    // it was given, the names from the two messages of the index from
    // firstNameMessage, and the two words.
    void ReadTitleOpening(ByteCursor& cursor, int index, DWORD firstNameMessage);
    // The index and the two words, as the form holds them.
    void WriteTitleOpening(ByteCursor& cursor) const;
    // The description: message firstMessage + index.
    CString DescriptionFrom(DWORD firstMessage) const;

    int m_firstWord = 0;
    int m_secondWord = 0;
};

// A tactic or a formation: the names and a description, all three from the
// messages of the index, then values A, B and C.
template <int Kind, int NameSize, int SecondNameSize, int DescriptionSize>
class CDescribedRecord : public CNamedReferenceRecord<Kind, NameSize, SecondNameSize> {
    using Base = CNamedReferenceRecord<Kind, NameSize, SecondNameSize>;

public:
    static constexpr int kDescriptionSize = DescriptionSize;

    void Clear() override
    {
        Base::Clear();
        std::memset(m_description, 0, sizeof m_description);
        m_valueA = m_valueB = m_valueC = 0;
    }

    int GetValueA() const { return m_valueA; }
    int GetValueB() const { return m_valueB; }
    int GetValueC() const { return m_valueC; }

protected:
    CDescribedRecord() = default;

    // The column of parameter ids 0..paramCount - 1: label firstLabel + id
    // and the id's display word; the base description outside.
    ParamInfo& NumberedParamInfo(
        int paramId, ParamInfo& info, int paramCount, DWORD firstLabel, WORD (*displayWord)(int));
    // The scenario form from the record's own number on: the kind, the index
    // it was given and values A, B and C; then the three texts from the
    // messages of the index from firstTextMessage.
    void ReadDescribedOpening(ByteCursor& cursor, int index, DWORD firstTextMessage);
    // The index and values A, B and C, as the form holds them.
    void WriteDescribedOpening(ByteCursor& cursor) const;

    char m_description[DescriptionSize] = {};
    int m_valueA = 0;
    int m_valueB = 0;
    int m_valueC = 0;
};
