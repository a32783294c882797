#pragma once

// The car models of all loaded car sets. Stand-in: no models.
class CarModelRegistry {};
