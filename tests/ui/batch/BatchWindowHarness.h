#pragma once

#include "common/MemorySettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/Form2.h"

#include <QTemporaryDir>

#include <memory>

// A batch window with scripted platform services, in-memory settings, a fake transformer runner
// and an empty program folder.
struct BatchWindowHarness
{
    QTemporaryDir programFolder;
    testsupport::ScriptedUiServices ui;
    common::MemorySettingsStore settings;
    engine::FakeProcessRunner runner;
    std::unique_ptr<batchwin::Form2> window;

    batchwin::Form2& open()
    {
        window = std::make_unique<batchwin::Form2>(ui, settings, runner, programFolder.path());
        return *window;
    }

    template <typename Control> Control* control(const char* name)
    {
        return window->findChild<Control*>(QString::fromLatin1(name));
    }
};
