#pragma once
// The font of the event and voiding forms by the printer's choice.

#include "nfe/transmission/danfe/fonte.h"

class TFormularioRL;

// Every control in Times New Roman, Courier New (one point smaller) or Arial.
void AplicarFonte(TFormularioRL& formulario, const TFonte& fonte);
