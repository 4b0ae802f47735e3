/*
 * Wraps one POSIX mutex, created with default attributes and destroyed with the object.
 */
#include "render/Locker.h"

Locker::Locker()
{
    pthread_mutex_init(&mutex, nullptr);
}

Locker::~Locker()
{
    pthread_mutex_destroy(&mutex);
}

void Locker::Lock()
{
    pthread_mutex_lock(&mutex);
}

void Locker::Unlock()
{
    pthread_mutex_unlock(&mutex);
}
