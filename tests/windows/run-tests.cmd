@echo off
rem Runs every test in this folder on this machine, one at a time, and ends with the line
rem "N passed, N failed". Each failure's report is kept in results\failed\, the reason of each
rem skipped test in results\skipped.txt. An argument narrows the run to the tests that match a
rem GoogleTest filter, for example: run-tests.cmd "Document/*"
rem Leave the mouse and the keyboard alone while it runs: some tests click and type.
"%~dp0RunTests.exe" %*
