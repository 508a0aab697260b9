#pragma once
// The numbers of the program's messages, as the catalogue (base/error_texts.h) knows them.
// The number in brackets that the user sees is part of each text, not of the code.

namespace rz {

enum class MessageCode : int {
    LastMessage = 0,  // shows the last message again
    WrongInput = 1,
    UnknownSubscriber = 2,
    PrinterNotReady = 3,
    FileNotFound = 4,
    WrongDate = 5,
    NoSpeedDialData = 6,
    SerialError = 7,      // detail: the serial error text
    SerialErrorLine = 8,  // detail: the serial error text
    NoPbxConnected = 9,
    WrongTime = 10,
    UnitCounterOverflow = 11,
    FileCreationFailed = 12,
    SubscriberNotRecognised = 13,
    SubscriberSumUnreadable = 14,
    NoValidNumber = 15,
    WildcardsOnlySecondPart = 16,
    ComPortNeeded = 17,
    DistributionUnitsZero = 25,
    NoDataYet = 26,
    NoFormFound = 30,
    FormOpenFailed = 31,
    FormBracketMissing = 32,
    StoreNearlyFull = 33,
    StoreFull = 34,
    FormVariableUnknown = 35,
    PbxAnswerNotUnderstood = 40,     // detail: the PBX line
    TransmissionNotUnderstood = 41,  // detail: the PBX line
    DamagedLinesCounted = 42,        // detail: how many further lines were not understood
    OutOfHeap = 100,
    PbxUnreachable = 101,    // detail: the serial error text
    PbxNoAnswer = 102,       // detail: the serial error text
    RepeatedCrcError = 103,  // detail: the serial error text
    GroupsInGroups = 200,
    TransmissionRestored = 220,
    ForeignChargeFile = 221,
    MaxProjects = 250,
    DamagedRecord = 260,
    OutOfMemory = 270,
    DbaseOutOfMemory = 271,
    LogFileStillWritten = 280,  // detail: the log file's name
    LogFileNoChargeData = 281,  // detail: the log file's name
    LogFileNotRegular = 282,    // detail: the log file's name
    ConfigChecksumWrong = 301,
    FileNameTooLong = 305,
    ConfigPortConnected = 306,
    CheckFirmwareVersion = 401,
    NotAdapted = 888,
};

}  // namespace rz
