#pragma once
// Who owns which loopback address. Every address on which a test starts a
// stand-in, or that a thread it starts connects to, has one owner here, so
// tests that run at once (ctest -j) never meet; a test takes a new one from
// here and adds its line. Addresses that only stand in records and reach no
// socket need no line. 127.0.0.1 is bound on a free port only.
//
//   unit_tests, at once with every other test
//     127.0.0.2   - .8     ProjectorThreads.*, one per test (stand-ins)
//     127.0.0.12  - .20    ConnectionProgress.*, one per test or target
//     127.0.0.21, .22      ConnectMethods.ListStartsModelChecks... (stand-ins)
//     127.0.0.31  - .38    MainButtons.* (stand-ins)
//     127.0.0.43, .44      Panels.ProjectorListPlay... (stand-ins)
//     127.0.0.71  - .73    WizardSteps.Page509... (stand-ins and a target)
//     127.0.0.91           BridgeSocket.ASilentProjector... (a listener that never accepts)
//     127.0.0.92           BridgeSocket.ARefusedConnectAndAStopFlag... (a listener)
//     127.0.0.101 - .104   ConnectThread.* (targets the model checks reach)
//     127.0.101.1          ExitSequence.AModelCheckWaitingOnASilentProjector... (a listener)
//     127.0.101.2          ProjectorThreads.TheExitStopsAShowDisplay... (stand-in)
//     127.0.102.1 - .12    AttemptEnd.*, one per test or target
//     127.0.102.13 - .30   AttemptEnd.* (one attempt's whole end), one per test or target
//     127.0.103.1, .2      BeforePage509.* (targets)
//     127.0.132.1 - .5     ExitFromInside.*, one per target (control-port listeners)
//     127.0.132.6          ProjectorThreads.AStatusCheckWhoseConnectHangs... (a full listener)
//   projector_tests (the stand-in projector itself)
//     127.0.0.120 - .130   ProjectorSim.*, one per test or stand-in
//     127.0.106.1          ProjectorSim.GoesOnWith9720WhenPort23CannotBeBound (port 23 held)
//   e2e_tests, one test at a time (RUN_SERIAL)
//     127.0.0.5, .9        the engine's projectors
//   tests in a network namespace of their own have a loopback of their own:
//     ModelCheckNs .2 - .9, ConnectNs .2, SearchNs, ManualEntryNs
//   tests written from now on
//     a block of their own from 127.0.109.0/24 on
