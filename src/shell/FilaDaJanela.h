#pragma once

// Brings in every input event the window system already holds for the program: a round trip with the X
// server where there is one (whatever it sent before its answer then waits in the program's own queue),
// then the queued events. Timers stay for later, so that no field's own pause acts before the keys it would
// wait for. Main thread only.
void LeFilaDaJanela();
