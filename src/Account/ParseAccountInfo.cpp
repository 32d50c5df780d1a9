/*
 * Finishes its state in the main flow as soon as it is entered.
 */
#include "Account/ParseAccountInfo.hpp"

#include "Framework/Global.hpp"

void ParseAccountInfo::OnEnter(Vellum::Platform::FlowGraph& graph) { Global().gameFlow.Finish(); }
