/*
 * Gives tests a common starting state by running the same reset before and after each one, so
 * neither a failed test nor an earlier run leaves anything behind. The state lives in static
 * members of dbRoutines, the settings and the user's folder.
 */
#pragma once

// Each test starts from a fresh per-user folder seeded with the shipped files, the default settings and
// no window or database open.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <functional>

#include "core/ProgramFolder.h"
#include "core/dbRoutines.h"
#include "forms/Forms.h"
#include "forms/VbError.h"

struct ProgramFixture : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // The order matters: windows go before the database they use, and the database is closed
    // before its folder is deleted, as some platforms refuse to delete open files.
    static void reset() {
        platform::forms::unloadAll();
        dbRoutines::recipeDB.close();
        dbRoutines::recipeDB = {};
        dbRoutines::recipeSetRS = {};
        dbRoutines::ingredientRS = {};
        dbRoutines::ingredientQueryRS = {};
        dbRoutines::categoryRS = {};
        dbRoutines::currentRecipeID = 0;
        QDir(ProgramFolder::path()).removeRecursively();
        ProgramFolder::seedFrom(QStringLiteral(LADLEWISE_DATA_DIR));
        settings().clear();
    }

    static QSettings& settings() {
        static QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                           QStringLiteral("Ladlewise"));
        return s;
    }

    static QString bookPath() { return ProgramFolder::file(QStringLiteral("recipes.lwb")); }

    // Returns 0 when f throws nothing; exceptions other than VbError pass through to the test.
    static int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::VbError& e) {
            return e.number();
        }
        return 0;
    }
};
