#pragma once
// The accounting data module of the open company, created after the purchasing modules, and
// the accounting services the receipts' journal entry is written through.
void RegistrarContabilidad();
