// A new object of the source's class, made a copy of it and given the parent; null for a null
// source or a class that cannot be cloned. The caller owns the result.
#pragma once

class zObject;

zObject* CloneObject(zObject* source, zObject* parent);
