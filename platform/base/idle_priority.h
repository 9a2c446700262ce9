// Work that should only ever take a processor nobody else wants.
#pragma once

// Lowers the calling thread to the idle scheduling class, so that it runs only where a
// processor would otherwise stand idle; nothing when the system refuses.
void RunCallingThreadWhenIdle();
