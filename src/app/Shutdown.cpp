/*
 * Empty close and session-end handlers: the close arguments stay unchanged.
 */
#include "app/Unit1.h"

namespace zelk {

void TPlor::FormCloseQuery(bool&) {}
void TPlor::FormClose(TCloseAction&) {}
void TPlor::SessionEnding() {}

} // namespace zelk
