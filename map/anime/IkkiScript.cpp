/*
 * Builds and walks the ordered action list of a duel. The Add methods allocate one action each and
 * pass it to Append, which puts it at the tail, so readers get the actions in the order they were
 * added. The script owns them until ClearActions deletes them. A disabled script refuses both
 * header and actions, so its list stays empty. SetHeader empties the list, so it has to come
 * before the first Add call.
 */
#include "map/anime/IkkiScript.h"

#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CIkkiActBase, CObject)

CIkkiActMessage::CIkkiActMessage(int speaker, const char* line)
    : side(speaker)
{
    // A null line counts as length 0 and still gets a one-byte buffer holding just the zero, so
    // readers need no null check.
    const size_t n = line ? std::strlen(line) : 0;
    text = new char[n + 1];
    if (n)
        std::memcpy(text, line, n);
    text[n] = '\0';
}

CIkkiActMessage::~CIkkiActMessage()
{
    delete[] text;
}

CIkkiScript::CIkkiScript(bool enabled)
    : m_enabled(enabled)
{
    // This phase holds only until SetHeader overwrites it with the caller's.
    if (m_enabled)
        m_flagPhase = rnd(8);
}

CIkkiScript::~CIkkiScript()
{
    ClearActions();
}

void CIkkiScript::SetHeader(int cutIns, int playerSide, int terrainClass, int season, int flagPhase, int flagColour0,
    int emblem0, int flagColour1, int emblem1)
{
    if (!m_enabled)
        return;
    m_playerSide = playerSide;
    m_cutIns = cutIns;
    m_terrainClass = terrainClass;
    m_season = season;
    m_flagPhase = flagPhase;
    m_flagColour0 = flagColour0;
    m_flagColour1 = flagColour1;
    m_emblem0 = emblem0;
    m_emblem1 = emblem1;
    ClearActions();
}

bool CIkkiScript::Append(CIkkiActBase* action)
{
    m_actions.AddTail(action);
    return true;
}

bool CIkkiScript::AddEntry(
    int side, int face, const char* name, int shownValue, int female, int healthGrade, int stamina)
{
    if (!m_enabled)
        return false;
    auto* entry = new CIkkiActEntry;
    entry->side = side;
    entry->face = face;
    CopyBoundedText(entry->name, sizeof entry->name, name);
    entry->shownValue = shownValue;
    entry->female = female;
    entry->healthGrade = healthGrade;
    entry->stamina = stamina;
    return Append(entry);
}

bool CIkkiScript::AddExchange(int attacker, int result, int damage, int shownValue, int healthGrade)
{
    if (!m_enabled)
        return false;
    auto* exchange = new CIkkiActExchange;
    exchange->attacker = attacker;
    exchange->result = result;
    exchange->damage = damage;
    exchange->shownValue = shownValue;
    exchange->healthGrade = healthGrade;
    return Append(exchange);
}

bool CIkkiScript::AddMessage(int speaker, const char* text)
{
    // The && stops before the new on a disabled script; an action made there would have no owner
    // to delete it.
    return m_enabled && Append(new CIkkiActMessage(speaker, text));
}

bool CIkkiScript::AddReady()
{
    return m_enabled && Append(new CIkkiActReady);
}

void CIkkiScript::ClearActions()
{
    // The list holds untyped pointers, so each is cast back to the base it was added as; the
    // virtual destructor then frees a message's text too.
    while (!m_actions.IsEmpty())
        delete static_cast<CIkkiActBase*>(m_actions.RemoveHead());
}

POSITION CIkkiScript::GetHeadPosition() const
{
    return m_enabled ? m_actions.GetHeadPosition() : nullptr;
}

CIkkiActBase* CIkkiScript::GetNext(POSITION& position) const
{
    // GetNext answers the action at position and moves position on, to null after the last one,
    // which ends the caller's loop.
    return position ? static_cast<CIkkiActBase*>(const_cast<CPtrList&>(m_actions).GetNext(position)) : nullptr;
}

CIkkiActBase* CIkkiScript::GetAt(POSITION position) const
{
    return position ? static_cast<CIkkiActBase*>(const_cast<CPtrList&>(m_actions).GetAt(position)) : nullptr;
}

const CIkkiActEntry* CIkkiScript::FindFirstEntry(int side) const
{
    // With entries for sides 0, 1 and 0 again, side 0 gives the first of them, not the later
    // replacement.
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CIkkiActBase* action = GetNext(pos);
        if (action->GetKind() == kIkkiActEntry && static_cast<const CIkkiActEntry*>(action)->side == side)
            return static_cast<const CIkkiActEntry*>(action);
    }
    return nullptr;
}
