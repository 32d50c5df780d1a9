/*
 * Binds each lesson class to a text name in the state registry, which is how a flow graph loaded
 * from data can refer to C++ classes. The strings are separate from the identifiers: renaming a
 * class does not change its key, and a key has to match the graph's spelling exactly, including
 * the lower-case start of names such as "gotoMarket".
 */
#include "Tutorial/TutorialStates.hpp"

#include "Platform/FlowGraph/StateBehaviour.hpp"

namespace Vellum::GameFlowSystem {

void registerTutorialStates(Platform::StateBehaviourRegistry& registry) {
    registry.add<TutorialInit>("TutorialInit");
    registry.add<TutorialBegin>("TutorialBegin");
    registry.add<SummonAndGiveNewCat>("SummonAndGiveNewCat");
    registry.add<TickleCat>("TickleCat");
    registry.add<FetchCatThings>("FetchCatThings");
    registry.add<gotoMarket>("gotoMarket");
    registry.add<PurchaseGiftVer2>("PurchaseGiftVer2");
    registry.add<BuyTheGift>("BuyTheGift");
    registry.add<PurchaseGift>("PurchaseGift");
    registry.add<gotoAdventure>("gotoAdventure");
    registry.add<ReadyAdventure>("ReadyAdventure");
    registry.add<FindCatVer2>("FindCatVer2");
    registry.add<FindCat>("FindCat");
    registry.add<gotoCollection>("gotoCollection");
    registry.add<SelectCollectedCat>("SelectCollectedCat");
    registry.add<SummonCat>("SummonCat");
    registry.add<SummonEra>("SummonEra");
    registry.add<TutorialEnd>("TutorialEnd");
}

}  // namespace Vellum::GameFlowSystem
