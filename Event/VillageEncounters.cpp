// The village encounters: the locals ask the searcher for relief, offer
// volunteers, bring a dispute, a bribe, a request or a petition; bandits or
// a tiger trouble them. The locals speak through their own person (671);
// the gangs of four places through theirs (668).
#include <iterator>
#include <string>

#include "Event/SearchEncounterBase.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kWordDisaster = 43;
constexpr int kWordBandits = 48;
constexpr int kWordNoNameBandits = 51; // area 14's bandits have no name of their own
constexpr int kWordParty = 67;
constexpr int kWordTiger = 94;

// The area index of the searched place; -1 without one.
int AreaIndexOf(const CObjectEvent& event)
{
    CChiikiBuildingData* place = event.GetPlace();
    CAreaData* area = place ? place->GetArea() : nullptr;
    return IsGameObjectValid(area) ? area->GetIndex() : -1;
}

// A village encounter: the answer chosen and whether the searcher's try
// succeeded, kept from Run for the after-step.
class CVillageEncounter : public CSearchEncounter {
public:
    using CSearchEncounter::CSearchEncounter;

protected:
    // The party of a dispute or a bribe: a merchant or an official.
    static const char* DrawParty() { return SearchEventWord(kWordParty + rnd(2, 11, 1)); }
    CPersonData* Person() const { return GetActor(); }
    CGameData* Place() const { return GetObject(); }
    // The name of the area's bandits (area 14's are plain bandits) and the
    // still they are shown on (the river and sea gangs on their own).
    const char* BanditName() const
    {
        const int kind = GetAreaBanditKind();
        return SearchEventWord(kind >= 0 && kind <= 4 ? kWordBandits + kind : kWordNoNameBandits);
    }
    int BanditStill() const
    {
        const int kind = GetAreaBanditKind();
        return kind == 2 || kind == 4 ? 14 : 13;
    }
    // The searcher's try against max(value, floor): the scene of its
    // success or failure (the failing searcher is injured).
    bool TryWith(int value, int floor) { return m_success = RollAtLeast(value, floor); }
    // The answers below `tries` are the searcher's tries: a won try earns
    // its reward, a lost one costs 2 prestige (and, where he fought, his
    // health); the refusal costs 2 prestige.
    void ApplyTryOrRefusal(int tries, int refusal, bool injures)
    {
        if (m_answer >= 0 && m_answer < tries && m_success) {
            Reward();
        } else if (m_answer >= 0 && m_answer < tries) {
            ChangePrestige(-2);
            if (injures)
                InjureSearcher();
        } else if (m_answer == refusal) {
            ChangePrestige(-2);
        }
    }
    virtual void Reward() { ChangePrestige(2); }

    bool m_success = false;
};

// --- 44 relief for a disaster ----------------------------------------------------------------

class CSearchEvent44 : public CEncounterKind<CVillageEncounter, 44> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOrdinaryGame() && IsOwn() && IsPlayerCorpsForce() && Roll(kAbilityPolitics, 20) && BasePrestige() < 250
            && CorpsFunds() > 3000 && CorpsProvisions() > 3000;
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        const char* disaster = SearchEventWord(kWordDisaster + Season());
        Narrate(Text(7922, {Person(), Place()}).WithText(0, disaster), 170);
        Say(Local(), Text(7923, {Local(), Person()}).WithText(0, disaster));
        m_money = max(0, 120 - BaseAbility(kAbilityPolitics)) * 4;
        m_provisions = max(0, 120 - BaseAbility(kAbilityIntelligence)) * 6;
        const std::string money = WordWithAmount(69, m_money);
        const std::string provisions = WordWithAmount(70, m_provisions);
        m_answer = Choose(Text(8012, {}), {money.c_str(), provisions.c_str(), SearchEventWord(71)});
        if (m_answer == 0 || m_answer == 1) {
            Say(Local(), Text(7847, {Local(), Person()}));
            TellPraise();
        } else if (m_answer == 2) {
            Say(Local(), Text(7924, {Local(), Person(), GetActorForce()}));
            TellBlame();
        }
        return 0;
    }

private:
    void ApplyAnswer() override
    {
        if (m_answer == 0 || m_answer == 1) {
            ChangePrestige(2);
            if (m_answer == 0)
                ChangeFunds(-m_money);
            else
                ChangeProvisions(-m_provisions);
        } else if (m_answer == 2) {
            ChangePrestige(-2);
        }
    }

    int m_money = 0;
    int m_provisions = 0;
};

// --- 45 volunteers ---------------------------------------------------------------------------

class CSearchEvent45 : public CEncounterKind<CVillageEncounter, 45> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        CForceData* force = GetActorForce();
        return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityLeadership, 6)
            && BasePrestige() < 300 && force->GetTotalTroops() < 20000 && (Season() == 0 || Season() == 2);
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        Narrate(Text(7846, {Person(), Place()}), 170);
        const int n = Volunteers();
        Say(Local(), Text(7925, {Local(), Person(), GetActorForce()}).WithNumbers({n}));
        m_answer = ChooseWords(Text(8013, {}).WithNumbers({n}), 30, 2);
        if (m_answer == 0) {
            Say(Local(), Text(7927, {Local(), Person()}));
            if (CChiikiBuildingData* base = Base())
                Narrate(Text(7926, {Person(), base}).WithNumbers({n}), 5);
        } else if (m_answer == 1) {
            Say(Local(), Text(7928, {Local(), Person()}));
            Narrate(Text(7929, {Local(), Person()}), 170);
        }
        return 0;
    }

private:
    int Volunteers() const { return Ability(kAbilityLeadership) * 20; }
    CChiikiBuildingData* Base() const
    {
        CChiikiBuildingData* base = Person()->GetBase();
        return IsGameObjectValid(base) ? base : nullptr;
    }
    void ApplyAnswer() override
    {
        if (m_answer == 0)
            if (CChiikiBuildingData* base = Base())
                base->AddTroops(Volunteers());
    }
};

// --- 46 a dispute, 50 trouble in a village ------------------------------------------------------

// Force or wits: the searcher's war for the first answer, his politics for
// the second, never below 50; the third answer refuses.
class CForceOrWitsEncounter : public CVillageEncounter {
public:
    using CVillageEncounter::CVillageEncounter;

protected:
    bool TryForceOrWits() { return TryWith(Ability(m_answer == 0 ? kAbilityWar : kAbilityPolitics), 50); }
};

class CSearchEvent46 : public CEncounterKind<CForceOrWitsEncounter, 46> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityPolitics, 15) && BasePrestige() < 200
            && (Season() == 1 || Season() == 3);
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        m_success = false;
        const char* party = DrawParty();
        Narrate(Text(7846, {Person(), Place()}), 170);
        Say(Local(), Text(7930, {Local(), Person()}).WithText(0, party));
        m_answer = ChooseWords(Text(8014, {}).WithText(0, party), 81, 3);
        if (m_answer == 2) {
            Say(Local(), Text(7933, {Local(), Person(), GetActorForce()}).WithText(0, party));
            TellBlame();
        } else if (m_answer >= 0) {
            if (TryForceOrWits()) {
                Narrate(Text(7931, {Person(), Place()}).WithText(0, party), 8);
                Say(Local(), Text(7847, {Local(), Person()}));
                TellPraise();
            } else {
                Narrate(Text(7932, {Person(), Place()}).WithText(0, party), 9);
                Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
                TellBlame();
            }
        }
        return 0;
    }

private:
    void ApplyAnswer() override { ApplyTryOrRefusal(2, 2, false); }
};

class CSearchEvent50 : public CEncounterKind<CForceOrWitsEncounter, 50> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOwn() && IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityPolitics, 8) && BasePrestige() < 260
            && IsFit() && CorpsFunds() != kSupplyCap && (Season() == 1 || Season() == 3);
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        Narrate(Text(7846, {Person(), Place()}), 170);
        Say(Local(), Text(7951, {Local(), Person()}));
        m_answer = ChooseWords(Text(8018, {}), 100, 3);
        m_success = false;
        if (m_answer == 2) {
            Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
            TellBlame();
        } else if (m_answer >= 0) {
            if (TryForceOrWits()) {
                Narrate(Text(7952, {Person(), Place()}), 8);
                Say(Local(), Text(7850, {Local(), Person()}));
                Say(Local(), Text(7847, {Local(), Person()}));
                ReportForceFundsGain(nullptr, GetActorForce(), kReward, 5);
                TellPraise();
            } else {
                Narrate(Text(7953, {Person(), Place()}), 9);
                Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
                TellBlame();
                TellInjury();
            }
        }
        return 0;
    }

private:
    static constexpr int kReward = 200;
    void Reward() override
    {
        ChangePrestige(2);
        ChangeFunds(kReward);
    }
    void ApplyAnswer() override { ApplyTryOrRefusal(2, 2, true); }
};

// --- 47 a bribe --------------------------------------------------------------------------------

class CSearchEvent47 : public CEncounterKind<CVillageEncounter, 47> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsPlayerCorpsForce() && IsOrdinaryGame() && IsOwn() && Roll(kAbilityIntelligence, 15)
            && BasePrestige() < 70;
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        const char* party = DrawParty();
        Narrate(Text(7934, {Person(), Place()}).WithText(0, party), 170);
        Say(Local(), Text(7935, {Local(), Person()}).WithText(0, party).WithNumbers({kBribe}));
        m_answer = ChooseWords(Text(8015, {}), 72, 3);
        m_amount = 0;
        if (m_answer == 0 || m_answer == 1) {
            m_amount = m_answer == 0 ? kBribe : Ability(kAbilityPolitics) * 2 + 50;
            if (m_answer == 0)
                Say(Local(), Text(7936, {Local(), Person()}));
            else
                Say(Local(), Text(7937, {Local(), Person()}).WithNumbers({m_amount}));
            ReportForceFundsGain(nullptr, GetActorForce(), m_amount, 5);
            TellBlame();
        } else if (m_answer == 2) {
            Say(Local(), Text(7938, {Local(), Person(), GetActorForce()}));
            TellPraise();
        }
        return 0;
    }

private:
    static constexpr int kBribe = 50;
    void ApplyAnswer() override
    {
        if (m_answer == 0 || m_answer == 1) {
            ChangeFunds(m_amount);
            ChangePrestige(-2);
        } else if (m_answer == 2) {
            ChangePrestige(2);
        }
    }

    int m_amount = 0;
};

// --- 48 a request ------------------------------------------------------------------------------

class CSearchEvent48 : public CEncounterKind<CVillageEncounter, 48> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOrdinaryGame() && IsPlayerCorpsForce() && Roll(kAbilityPolitics, 15) && IsOwn()
            && BasePrestige() < 250;
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        m_money = 0;
        Narrate(Text(7939, {Person(), Place()}), 170);
        Say(Local(), Text(7940, {}));
        m_answer = ChooseWords(Text(8016, {}), 75, 3);
        if (m_answer == 0) {
            Say(Local(), Text(7941, {Local(), Person(), GetActorForce()}));
            TellPraise();
        } else if (m_answer == 1) {
            Say(Local(), Text(7942, {Local(), GetActorForce()}));
            m_money = Ability(kAbilityPolitics) * 2 + 10;
            ReportForceFundsGain(nullptr, GetActorForce(), m_money, 5);
            TellBlame();
        } else if (m_answer == 2) {
            Say(Local(), Text(7943, {Local(), GetActorForce()}));
            TellBlame();
        }
        return 0;
    }

private:
    void ApplyAnswer() override
    {
        if (m_answer == 0)
            ChangePrestige(2);
        else if (m_answer == 1 || m_answer == 2)
            ChangePrestige(-2);
        if (m_answer == 1)
            ChangeFunds(m_money);
    }

    int m_money = 0;
};

// --- 49 a petition -----------------------------------------------------------------------------

class CSearchEvent49 : public CEncounterKind<CVillageEncounter, 49> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityPolitics, 34) && BasePrestige() < 250
            && (Season() == 0 || Season() == 2);
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        NarrateOver(16, Text(7944, {Person(), Place()}));
        Say(Local(), Text(7945, {Local(), Person()}));
        m_answer = ChooseWords(Text(8017, {}), 78, 3);
        if (m_answer == 0) {
            Say(Local(), Text(7946, {Local(), Person()}));
            TellPraise();
        } else if (m_answer == 1) {
            Say(Local(), Text(7947, {Local(), Person()}));
            Narrate(Text(7948, {Local(), Person()}), 170);
        } else if (m_answer == 2) {
            Say(Local(), Text(7949, {Local(), Person()}));
            Narrate(Text(7950, {Person()}), 3);
            TellBlame();
        }
        return 0;
    }

private:
    void ApplyAnswer() override
    {
        if (m_answer == 0)
            ChangePrestige(2);
        else if (m_answer == 2)
            ChangePrestige(-4);
    }
};

// --- 51, 52 bandits -----------------------------------------------------------------------------

// The fight against the bandits: its success and failure scenes.
class CBanditEncounter : public CVillageEncounter {
public:
    using CVillageEncounter::CVillageEncounter;

protected:
    void TellRoutFailed()
    {
        Narrate(Text(7854, {Person(), Place()}), 9);
        Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
        TellBlame();
        TellInjury();
    }
    void TellIgnored()
    {
        Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
        TellBlame();
    }
};

class CSearchEvent51 : public CEncounterKind<CBanditEncounter, 51> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsPlayerCorpsForce() && IsOwn() && IsOrdinaryGame() && Roll(kAbilityLeadership, 25)
            && BasePrestige() < 260 && IsFit() && CorpsFunds() > 2000;
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        NarrateOver(BanditStill(), Text(7851, {Person(), Place()}).WithText(0, BanditName()));
        Say(Local(), Text(7852, {Local(), Person()}));
        m_success = false;
        m_amount = max(0, 120 - BaseAbility(kAbilityPolitics)) * 6;
        const std::string pay = WordWithAmount(91, m_amount);
        m_answer = Choose(Text(8019, {}), {SearchEventWord(90), pay.c_str(), SearchEventWord(92)});
        if (m_answer == 0) {
            if (TryWith(Ability(kAbilityLeadership), 50)) {
                Narrate(Text(7853, {Person(), Place()}), 8);
                Say(Local(), Text(7847, {Local(), Person()}));
                TellPraise();
            } else {
                TellRoutFailed();
            }
        } else if (m_answer == 1) {
            Narrate(Text(7954, {Person(), Place()}).WithNumbers({m_amount}), 8);
            Say(Local(), Text(7847, {Local(), Person()}));
            TellPraise();
        } else if (m_answer == 2) {
            TellIgnored();
        }
        return 0;
    }

private:
    void ApplyAnswer() override
    {
        ApplyTryOrRefusal(1, 2, true);
        if (m_answer == 1) {
            ChangePrestige(1);
            ChangeFunds(-m_amount);
        }
    }

    int m_amount = 0;
};

// The kind-52 encounter runs under the number 48; nothing reads it.
class CSearchEvent52 : public CEncounterKind<CBanditEncounter, 48> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityLeadership, 34) && IsFit()
            && CorpsFunds() != kSupplyCap;
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        m_reward = 0;
        const char* name = BanditName();
        NarrateOver(BanditStill(), Text(7955, {Person(), Place()}).WithText(0, name));
        Say(Local(), Text(7852, {Local(), Person()}));
        m_answer = ChooseWords(Text(8020, {}), 61, 2);
        if (m_answer == 0) {
            if (TryWith(Ability(kAbilityLeadership), 0)) {
                Narrate(Text(7853, {Person(), Place()}).WithText(0, name), 8);
                m_reward = Ability(kAbilityIntelligence) * 2 + 50;
                Say(Local(), Text(7850, {Local(), Person()}));
                Narrate(Text(7956, {Person()}).WithNumbers({m_reward}), 5);
            } else {
                TellRoutFailed();
            }
        } else if (m_answer == 1) {
            TellIgnored();
        }
        return 0;
    }

private:
    void Reward() override { ChangeFunds(m_reward); }
    void ApplyAnswer() override { ApplyTryOrRefusal(1, 1, true); }

    int m_reward = 0;
};

// --- 53 bandit gangs at four places ------------------------------------------------------------

class CSearchEvent53 : public CEncounterKind<CVillageEncounter, 53> {
public:
    using CEncounterKind::CEncounterKind;
    int Condition() override
    {
        CForceData* corps = Corps();
        return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityWar, 4) && BasePrestige() < 260
            && IsFit() && CorpsFunds() != kSupplyCap && corps && corps->GetCorpsTotalTroops() != 60000 && Gang();
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        m_success = false;
        m_rulerBonus = false;
        m_troops = 0;
        const GangPlace* gang = Gang();
        if (!gang)
            return 0;
        CPersonData* speaker = PersonNumbered(668);
        CPersonData* ruler = Person()->GetForceRuler();
        m_rulerBonus = IsGameObjectValid(ruler) && ruler->GetPersonNumber() == gang->ruler;
        const char* name = SearchEventWord(gang->word);
        NarrateOver(gang->still, Text(7957, {Person(), Place()}).WithText(0, name));
        Say(speaker, Text(7958, {speaker}).WithText(0, name));
        m_answer = ChooseWords(Text(8021, {}).WithText(0, name), 87, 3);
        if (m_answer == 2) {
            TellBlame();
        } else if (m_answer >= 0) {
            const bool theirOwn = IsPersonNumber(4) || IsPersonNumber(36) || IsPersonNumber(62) || IsPersonNumber(3);
            if (TryWith(theirOwn ? 100 : Ability(kAbilityWar), 50)) {
                const DisplayText thanks = Text(7960, {speaker, Person(), GetActorForce()});
                Narrate(Text(7959, {Person(), Place()}).WithText(0, name), 8);
                Say(speaker, thanks);
                if (m_rulerBonus)
                    ReportForceFundsGain(nullptr, GetActorForce(), kRulerFunds, 5);
                m_troops = Ability(kAbilityWar) * (m_rulerBonus ? 25 : 15);
                CChiikiBuildingData* base = Base();
                if (base && base->GetTroops() < base->GetMaxTroops())
                    Narrate(Text(7855, {Person(), base})
                                .WithNumbers({min(m_troops, base->GetMaxTroops() - base->GetTroops())}),
                        5);
                else
                    Narrate(thanks, 5);
                TellPraise();
            } else {
                Narrate(Text(7854, {Person(), Place()}), 9);
                Say(speaker, Text(7962, {speaker}));
                TellBlame();
                TellInjury();
            }
        }
        return 0;
    }

private:
    struct GangPlace {
        int object, word, ruler, still;
    };
    static constexpr int kRulerFunds = 1000;
    static constexpr GangPlace kGangs[] = {{70, 84, 3, 13}, {115, 84, 4, 13}, {90, 85, 36, 13}, {122, 86, 62, 14}};

    const GangPlace* Gang() const
    {
        for (const GangPlace& gang : kGangs)
            if (IsObjectId(gang.object))
                return &gang;
        return nullptr;
    }
    CChiikiBuildingData* Base() const
    {
        CChiikiBuildingData* base = Person()->GetBase();
        return IsGameObjectValid(base) ? base : nullptr;
    }
    void Reward() override
    {
        ChangePrestige(2);
        if (m_rulerBonus)
            ChangeFunds(kRulerFunds);
        if (CChiikiBuildingData* base = Base())
            base->AddTroops(m_troops);
    }
    void ApplyAnswer() override { ApplyTryOrRefusal(2, 2, true); }

    bool m_rulerBonus = false;
    int m_troops = 0;
};

// --- 55 a tiger --------------------------------------------------------------------------------

class CSearchEvent55 : public CEncounterKind<CVillageEncounter, 55> {
public:
    using CEncounterKind::CEncounterKind;
    // The wild animal of the place's area (0: none).
    int GetAreaAnimal() const
    {
        static constexpr int kAnimalOfArea[] = {1, 1, 1, 0, 2, 0, 0, 0, 0, 1, 0, 2, 2, 3, 0};
        const int area = AreaIndexOf(*this);
        return area >= 0 && area < static_cast<int>(std::size(kAnimalOfArea)) ? kAnimalOfArea[area] : 0;
    }
    int Condition() override
    {
        return IsPlayerCorpsForce() && GetAreaAnimal() != 0 && IsOrdinaryGame() && Roll(kAbilityWar, 20)
            && BasePrestige() < 260 && IsFit();
    }
    int Run() override
    {
        m_answer = kNoAnswer;
        // Whatever the area's animal, the villagers fear a tiger.
        NarrateOver(15, Text(7968, {Person(), Place()}).WithText(0, SearchEventWord(kWordTiger)));
        Say(Local(), Text(7969, {Local(), Person()}));
        m_success = false;
        m_answer = ChooseWords(Text(8022, {}), 30, 2);
        if (m_answer == 0) {
            if (TryWith(Ability(kAbilityWar), 20)) {
                Narrate(Text(7970, {Person()}), 8);
                Say(Local(), Text(7847, {Local(), Person()}));
                TellPraise();
                RaiseAbility(Person(), kAbilityWar, 1);
            } else {
                Narrate(Text(7971, {Person(), Place()}), 9);
                TellBlame();
                TellInjury();
            }
        } else if (m_answer == 1) {
            Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
            TellBlame();
        }
        return 0;
    }

private:
    void Reward() override { ChangePrestige(1); }
    void ApplyAnswer() override { ApplyTryOrRefusal(1, 1, true); }
};

} // namespace

CTask* CreateVillageEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    static const EncounterMaker kMakers[] = {MakeEncounter<CSearchEvent44>, MakeEncounter<CSearchEvent45>,
        MakeEncounter<CSearchEvent46>, MakeEncounter<CSearchEvent47>, MakeEncounter<CSearchEvent48>,
        MakeEncounter<CSearchEvent49>, MakeEncounter<CSearchEvent50>, MakeEncounter<CSearchEvent51>,
        MakeEncounter<CSearchEvent52>, MakeEncounter<CSearchEvent53>, nullptr, MakeEncounter<CSearchEvent55>};
    return MakeFromFamily(kMakers, 44, kind, parent, person, object);
}
