#include "flow/camControlCondition.h"

#include "platform/physics/BoxCollider.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(camControlCondition, platform::Behaviour, FIELDS(mySwitch))

void camControlCondition::OnUpdate() {
    auto* plate = mySwitch->GetComponent<pressurePlateEngine>();
    if (!plate) platform::ThrowMissingReference("pressurePlateEngine");
    auto* box = gameObject().GetComponent<platform::BoxCollider>();
    if (!box) platform::ThrowMissingReference("BoxCollider");
    box->SetEnabled(plate->ison);
}
