#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/namedcontrols.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The screens as the program registers them, on a started data module.
class RegisteredScreens : public StartedDataModule {};

TEST_F(RegisteredScreens, CarryEveryControlTheRightsAndTheMenuName) {
    registerSubsystems();
    const QStringList missing = missingNamedControls();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}

}  // namespace
