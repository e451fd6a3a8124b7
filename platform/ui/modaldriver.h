#pragma once

class Form;

// Told when a modal loop starts; used to drive modal forms in headless runs.
class ModalDriver {
public:
    virtual ~ModalDriver() = default;
    virtual void modalStarted(Form& form) = 0;
};
