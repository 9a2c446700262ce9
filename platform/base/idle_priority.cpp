/*
 * Moves the calling thread into the SCHED_IDLE class and ignores any refusal.
 */
#include "platform/base/idle_priority.h"

#include <pthread.h>
#include <sched.h>

void RunCallingThreadWhenIdle() {
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
}
