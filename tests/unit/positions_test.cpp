// Hosts and plug-ins that are already built call by position, so no operation may ever move.

#include <cstring>

#include "support/fixture.h"

namespace {

// In the Itanium ABI a virtual destructor takes two positions, and a pointer to a virtual function
// begins with its offset in the table, plus 1 on x86.
constexpr size_t kAfterDestructor = 2;

// Copies only the first word of the pointer, which is wider than a size_t. The integer division
// also drops the added 1: with 8-byte pointers, position 2 is stored as 16 + 1 = 17, and 17 / 8
// gives 2. The argument must point to a virtual function, since for another one that word is an
// address and not an offset.
template <typename Operation>
size_t PositionOf(Operation operation) {
    size_t offset = 0;
    std::memcpy(&offset, &operation, sizeof offset);
    return offset / sizeof(void*);
}

// Takes the operations in table order and compares each with the next expected position. A
// mismatch does not end the loop, so one inserted function shows up as a failure for every
// operation behind it. At least one operation is required, because an empty list has no type to
// loop over.
template <typename... Operations>
void ExpectInARow(size_t position, Operations... operations) {
    for (const size_t actual : {PositionOf(operations)...}) {
        EXPECT_EQ(actual, position++);
    }
}

// The four operations take positions 2 to 5. Adding one in front of or between them would make
// built callers reach the wrong function.
TEST(Positions, IDetectorEngine) {
    using I = IDetectorEngine;
    ExpectInARow(kAfterDestructor, &I::GetInterface, &I::Save, &I::SaveByNames, &I::Load);
}

TEST(Positions, IDetectorSolutionMgr) {
    using I = IDetectorSolutionMgr;
    ExpectInARow(kAfterDestructor, &I::CreateSolution, &I::DeleteSolution, &I::GetSolution,
                 &I::GetSolutions, &I::Save, &I::SaveByNames, &I::Load, &I::ReLoad,
                 &I::SetRunSolution, &I::GetRunSolution, &I::RegistSink, &I::CopySolution);
}

// Overloads need qOverload, as their plain name does not tell which one is meant. Their order
// counts too: here the QString form comes before the int form. The reserved functions fill
// positions 23 to 25 and so hold SaveFileEx at 26; they can be given a use but not be removed.
TEST(Positions, IDetectorSolution) {
    using I = IDetectorSolution;
    ExpectInARow(kAfterDestructor, &I::CreateTask, qOverload<QString>(&I::DeleteTask),
                 qOverload<int>(&I::DeleteTask), qOverload<QString>(&I::GetTask),
                 qOverload<int>(&I::GetTask), &I::GetTaskNames, &I::GetTaskKeyMap,
                 &I::SetSolutionInfo, &I::GetSolutionInfo, &I::GetID, &I::Release, &I::Copy,
                 &I::Clone, &I::IsDefault, &I::SetDefault, &I::GetUserFlag, &I::SetUserFlag,
                 &I::GetKeyTask, &I::SetKeyTask, &I::CopyTask, &I::GetTaskBaseID, &I::Reserved1,
                 &I::Reserved2, &I::Reserved3,
                 qOverload<const QString&, QStringList>(&I::SaveFileEx),
                 qOverload<const QString&>(&I::SaveFileEx), &I::LoadFileEx, &I::SaveFile,
                 &I::LoadFile, &I::SaveUserParams, &I::LoadUserParams, &I::ClearUserParams);
}

// Reserved sits at position 20 and keeps SaveFile at 21.
TEST(Positions, IDetectorTask) {
    using I = IDetectorTask;
    ExpectInARow(kAfterDestructor, &I::CreateROI, &I::DeleteROI, &I::GetROI, &I::GetROIs,
                 &I::CreateAlgorithm, &I::DeleteAlgorithm, &I::GetAlgorithm, &I::GetAlgorithms,
                 &I::SetTaskInfo, &I::GetTaskInfo, &I::GetID, &I::GetAlgoBaseID, &I::Release,
                 &I::SetRunAlgorithm, &I::GetRunAlgorithm, &I::GetSolution, &I::Copy,
                 &I::GetSystemValue, &I::Reserved, &I::SaveFile, &I::LoadFile, &I::DeleteFiles,
                 &I::AddFile, &I::Exec, &I::IsExecuting, &I::GetExecTime, &I::SetResult);
}

TEST(Positions, IDetectorROI) {
    using I = IDetectorROI;
    ExpectInARow(kAfterDestructor, &I::CreateRecord, &I::DeleteRecord, &I::GetRecord,
                 &I::GetRecords, &I::SetROIInfo, &I::GetROIInfo, &I::GetID, &I::ReleaseAll,
                 &I::Release);
}

// In this interface the int overloads come before the QString ones, the reverse of
// IDetectorSolution. Swapping a pair would hand an int to a function that expects a string, with
// no error from the compiler.
TEST(Positions, IDetectorAlgorithm) {
    using I = IDetectorAlgorithm;
    ExpectInARow(kAfterDestructor, &I::SetAlgorithmInfo, &I::GetAlgorithmInfo, &I::AddParam,
                 &I::DeleteParam, qOverload<int>(&I::GetParam), qOverload<QString>(&I::GetParam),
                 &I::GetParams, &I::AddOutParam, &I::DeleteOutParam,
                 qOverload<int>(&I::GetOutParam), qOverload<QString>(&I::GetOutParam),
                 &I::GetOutParams, &I::GetID, &I::GetParamBaseID, &I::GetOutParamBaseID,
                 &I::Release, &I::LoadAlgoLib, &I::InitParams, &I::Exec, &I::GetParamValue,
                 &I::GetOutParamValue, &I::SetOutParamValue, &I::SetParamsJson, &I::GetParamsJson,
                 &I::SetOutParamsJson, &I::GetOutParamsJson, &I::SwapParam, &I::MoveParam,
                 qOverload<int, const QVariant&>(&I::SetParamValue),
                 qOverload<QString, const QVariant&>(&I::SetParamValue), &I::GetShareParam,
                 &I::GetAlgorithmShare, &I::UpdateRelyAlgos, &I::GetRelyAlgos, &I::GetRoiPolygon,
                 &I::SetExecEnabled, &I::IsExecEnabled, &I::Copy, &I::ExecOnce, &I::CallAlgoLib,
                 &I::GetExecTime);
}

TEST(Positions, IAlgorithmLibMgr) {
    using I = IAlgorithmLibMgr;
    ExpectInARow(kAfterDestructor, &I::AddLib, &I::RemoveLib, &I::GetLib, &I::GetLibNames);
}

// LoadUserParam comes before SaveUserParam here, while IAlgorithmPlugin has them the other way
// round. Making the two interfaces look alike would break one of them.
TEST(Positions, IAlgorithmLib) {
    using I = IAlgorithmLib;
    ExpectInARow(kAfterDestructor, &I::InitParams, &I::LoadUserParam, &I::SaveUserParam,
                 &I::RegistFunc, &I::RegistParam, &I::Exec, &I::GetFuncNames, &I::GetFuncParams,
                 &I::CallAlgoLib);
}

TEST(Positions, IAlgorithmShare) {
    using I = IAlgorithmShare;
    ExpectInARow(kAfterDestructor, &I::AddParam, &I::DeleteParam, &I::GetParam, &I::GetGroupIDs,
                 &I::GetParamNames, &I::Save, &I::Load, &I::SetSource, &I::GetSourceChar,
                 &I::GetSourceText);
}

TEST(Positions, IDetectorDeviceMgr) {
    using I = IDetectorDeviceMgr;
    ExpectInARow(kAfterDestructor, &I::CreateDevice, &I::DeleteDevice, &I::GetDevice,
                 &I::GetDeviceByName, &I::GetDevices, &I::Save, &I::Load, &I::SetDeviceSink);
}

TEST(Positions, IDetectorDevice) {
    using I = IDetectorDevice;
    ExpectInARow(kAfterDestructor, &I::SetID, &I::GetID, &I::SetType, &I::GetType, &I::SetName,
                 &I::GetName, &I::SetDescription, &I::GetDescription, &I::Release);
}

// A derived interface continues the table of its base. The nine operations of IDetectorDevice take
// positions 2 to 10, so these begin at 2 + 9 = 11. An operation appended to IDetectorDevice would
// shift all nine of them.
TEST(Positions, IDetectorCameraDevice) {
    using I = IDetectorCameraDevice;
    ExpectInARow(kAfterDestructor + 9, &I::SetProperty, &I::RemoveProperty, &I::GetProperties,
                 &I::GrabImage, &I::OnImage, &I::DeviceCommand1, &I::DeviceCommand2,
                 &I::DeviceCommand3, &I::DeviceCommand4);
}

TEST(Positions, IDetectorSystemInfo) {
    using I = IDetectorSystemInfo;
    ExpectInARow(kAfterDestructor, &I::SetValue, &I::GetValue, &I::BeginGroup, &I::EndGroup,
                 &I::GetAllKeys);
}

// Covers the opposite direction, in which the engine calls into objects that others implement.
// Apart from the plug-in interface, only selected functions are pinned, and the positions between
// them are not checked.
TEST(Positions, WhatTheEngineCalls) {
    using P = IAlgorithmPlugin;
    ExpectInARow(kAfterDestructor, &P::Initialize, &P::Exec, &P::InitParams, &P::SaveUserParam,
                 &P::LoadUserParam, &P::CallAlgoLib);
    // Positions 2 to 7 of the record belong to functions that are not checked here.
    ExpectInARow(kAfterDestructor + 6, &IDetectorROIRecord::GetID, &IDetectorROIRecord::Release);

    using D = IDetectorDeviceSink;
    // Position 0 means that no virtual destructor stands in front. Declaring one at the top of
    // this interface would push the function to position 2.
    ExpectInARow(0, &IDetectorEngineSink::OnRunSolutionChanged);
    ExpectInARow(9, &D::GrabImage);
    // The four commands take positions 25 to 28.
    ExpectInARow(25, &D::DeviceCommand1, &D::DeviceCommand2, &D::DeviceCommand3,
                 &D::DeviceCommand4);
    ExpectInARow(14, &IShareSource::GetItem);
    // Positions 1 and 3 leave one function before GetChar and one between the two; both gaps have
    // to stay.
    ExpectInARow(1, &IShareSourceItem::GetChar);
    ExpectInARow(3, &IShareSourceItem::GetText);
}

}  // namespace
