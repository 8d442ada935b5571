// Placeholder until the form classes land.
