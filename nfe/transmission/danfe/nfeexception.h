#pragma once
// The error of the NF-e printers: a Portuguese message for the operator.

#include "nfe/model/dfexception.h"

class EZEDuNFeException : public EZEDuDFeException {
public:
    using EZEDuDFeException::EZEDuDFeException;
};
