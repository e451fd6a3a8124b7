#pragma once

// The boleto screens of this folder, made known to the screen registry.
void registerBoletoScreens();
