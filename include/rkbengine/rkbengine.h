// Everything that a host needs. A plug-in needs only ialgorithmplugin.h.
//
// These hold for every interface:
//
//  - Operations are called by position across library boundaries. Their order never changes.
//  - The engine owns what it hands out, unless an operation says otherwise. Remove an object
//    through its owner; never delete it.
//  - Failure is a false or null result. The engine throws nothing but std::bad_alloc.
//  - An operation that takes `buffer` and `size` is a listing. It returns the number of entries,
//    and fills the buffer only if that is not null and holds them all.
//  - An argument named `reserved` is not read.
//  - Nothing takes a lock unless it says so, and everything runs on the caller's thread.

#pragma once

#include <rkbengine/hostcallbacks.h>
#include <rkbengine/ialgorithm.h>
#include <rkbengine/ialgorithmlib.h>
#include <rkbengine/ialgorithmlibmgr.h>
#include <rkbengine/ialgorithmplugin.h>
#include <rkbengine/ialgorithmshare.h>
#include <rkbengine/idevice.h>
#include <rkbengine/idevicemgr.h>
#include <rkbengine/iengine.h>
#include <rkbengine/iroi.h>
#include <rkbengine/isolution.h>
#include <rkbengine/isolutionmgr.h>
#include <rkbengine/isysteminfo.h>
#include <rkbengine/itask.h>
#include <rkbengine/rkbdefine.h>
